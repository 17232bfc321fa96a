/*
 * Converts dialog members to and from edit-control text. On OK, a strict scanner accepts one
 * number between blanks and nothing else. The text is first reduced to ASCII, then the number's
 * extent is scanned, then it is converted with the C locale or from_chars; infinities,
 * out-of-range ints and zeros not spelled with a leading 0 are refused. DDX_Text ties this to a
 * CDataExchange pass, reporting a refusal and calling Fail, which throws to keep the dialog open.
 */
#include "platform/DDX.h"

#include <QComboBox>
#include <QLineEdit>

#include <locale.h>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/DataExchange.h"
#include "platform/Report.h"

namespace {

// The edit's text is read into a buffer of 32 characters.
constexpr int kMaxTextLength = 31;
// Significant digits for FormatDoubleText: 1.0/3 shows as 0.333333333333333, and 0.1 shows as 0.1.
constexpr int kDoubleDigits = 15;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text as ASCII, or nothing when it holds a character no number is written with.
std::optional<std::string> ReadText(const QString& text) {
    std::string out;
    // Characters past the 31st are dropped before scanning, so a longer text is judged only by its
    // first 31.
    for (QChar c : text.left(kMaxTextLength)) {
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(c.unicode()));
    }
    return out;
}

size_t SkipBlanks(const std::string& s, size_t pos) {
    while (pos < s.size() && IsBlank(s[pos])) {
        ++pos;
    }
    return pos;
}

size_t SkipDigits(const std::string& s, size_t pos) {
    while (pos < s.size() && IsDigit(s[pos])) {
        ++pos;
    }
    return pos;
}

size_t SkipSign(const std::string& s, size_t pos) {
    return (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ? pos + 1 : pos;
}

// The end of the decimal number at `pos` in the form the C library reads (sign, digits with
// an optional point, an optional exponent), or `pos` when none starts there.
size_t ScanDecimal(const std::string& s, size_t pos) {
    size_t p = SkipSign(s, pos);
    const size_t intEnd = SkipDigits(s, p);
    size_t digits = intEnd - p;
    p = intEnd;
    if (p < s.size() && s[p] == '.') {
        const size_t fracEnd = SkipDigits(s, p + 1);
        digits += fracEnd - (p + 1);
        p = fracEnd;
    }
    // At least one digit on either side of the point is needed: ".5" and "5." scan, while a lone
    // "." or sign does not.
    if (digits == 0) {
        return pos;
    }
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        const size_t expDigits = SkipSign(s, p + 1);
        const size_t expEnd = SkipDigits(s, expDigits);
        // An exponent without digits is not consumed: in "1e" the scan ends after "1", and the
        // leftover "e" then makes NumberBetweenBlanks refuse the text.
        if (expEnd > expDigits) {
            p = expEnd;
        }
    }
    return p;
}

size_t ScanInteger(const std::string& s, size_t pos) {
    const size_t p = SkipSign(s, pos);
    const size_t end = SkipDigits(s, p);
    return end > p ? end : pos;
}

// The number's text between blanks, or nothing when anything else is there.
std::optional<std::string> NumberBetweenBlanks(const QString& text,
                                               size_t (*scan)(const std::string&, size_t)) {
    const std::optional<std::string> s = ReadText(text);
    if (!s) {
        return std::nullopt;
    }
    const size_t start = SkipBlanks(*s, 0);
    const size_t end = scan(*s, start);
    // Refused when no number starts after the leading blanks, or when anything other than blanks
    // follows it, as in "12 3".
    if (end == start || SkipBlanks(*s, end) != s->size()) {
        return std::nullopt;
    }
    return s->substr(start, end - start);
}

// The user's locale may write the decimal point otherwise; the dialogs read the C form.
double ReadCDouble(const std::string& number) {
    // Created once and reused for every call.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

}  // namespace

namespace px {

QString FormatDoubleText(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, kDoubleDigits);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString FormatIntText(int value) {
    return QString::number(value);
}

std::optional<double> ParseDoubleText(const QString& text) {
    const std::optional<std::string> number = NumberBetweenBlanks(text, &ScanDecimal);
    if (!number) {
        return std::nullopt;
    }
    const double value = ReadCDouble(*number);
    // A number too large for a double would come back infinite; no setting can use that.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Underflow also returns zero: "1e-400" reads as 0 but starts with '1', so it is refused, as
    // are "-0" and "+0"; "0.0" is accepted.
    if (value == 0.0 && number->front() != '0') {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseIntText(const QString& text) {
    const std::optional<std::string> number = NumberBetweenBlanks(text, &ScanInteger);
    if (!number) {
        return std::nullopt;
    }
    const char* first = number->data();
    const char* last = first + number->size();
    // from_chars accepts no leading plus, so it is stepped over here; a minus is left for
    // from_chars to read.
    if (*first == '+') {
        ++first;
    }
    int value = 0;
    // Out of the int range is refused rather than wrapped into another value.
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    // "-0" parses to 0 but starts with '-', so it is refused.
    if (value == 0 && number->front() != '0') {
        return std::nullopt;
    }
    return value;
}

}  // namespace px

namespace {

QLineEdit* EditOf(QWidget* control) {
    // A non-editable combo box has no line edit, so it yields nullptr like any other control.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->lineEdit();
    }
    return nullptr;
}

QString ControlText(QWidget* control) {
    const QLineEdit* edit = EditOf(control);
    // Without an edit the text is empty, and the parsers refuse that.
    return edit ? edit->text() : QString();
}

void SetControlText(QWidget* control, const QString& text) {
    if (QLineEdit* edit = EditOf(control)) {
        edit->setText(text);
    }
}

template <class T>
void ExchangeText(CDataExchange* pDX, int id, T& value, std::optional<T> (*parse)(const QString&),
                  QString (*format)(T), const char* refusal) {
    QWidget* control = pDX->PrepareEditCtrl(id);
    // In the loading direction the member is shown and no parsing happens.
    if (!pDX->m_bSaveAndValidate) {
        SetControlText(control, format(value));
        return;
    }
    const std::optional<T> parsed = parse(ControlText(control));
    if (!parsed) {
        px::ReportMessage(QString::fromLatin1(refusal), px::MessageIcon::Exclamation);
        // Fail never returns, so value is assigned only from a parsed result.
        pDX->Fail();
    }
    value = *parsed;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeText(pDX, id, value, &px::ParseDoubleText, &px::FormatDoubleText,
                 "Please enter a number.");
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeText(pDX, id, value, &px::ParseIntText, &px::FormatIntText, "Please enter an integer.");
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue) {
    // Checked only when reading back, and a value equal to either bound passes. With min 0.5 and
    // max 100 the message reads "Please enter a number between 0.5 and 100."
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) {
        return;
    }
    px::ReportMessage(QStringLiteral("Please enter a number between %1 and %2.")
                          .arg(px::FormatDoubleText(minValue), px::FormatDoubleText(maxValue)),
                      px::MessageIcon::Exclamation);
    pDX->Fail();
}
