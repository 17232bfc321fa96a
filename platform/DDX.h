#pragma once

#include <QString>
#include <optional>

class CDataExchange;

// Dialog data exchange between a dialog's members and its edit controls, with the
// framework's text forms and parsing rules.
namespace px {

// The text an edit shows for a member: a double with 15 significant digits ("%.*g"), an int
// as "%d".
QString FormatDoubleText(double value);
QString FormatIntText(int value);

// The value an edit's text stands for, or nothing when the text is refused: at most 31
// characters are read, blanks and tabs around the number are skipped, the rest must be one
// decimal number (an integer with an optional sign for the int form) and nothing else, and a
// zero is taken only when the first non-blank character is the digit 0.
std::optional<double> ParseDoubleText(const QString& text);
std::optional<int> ParseIntText(const QString& text);

}  // namespace px

// Exchanges a member with the edit control `id` (a line edit or an editable combo box): shows
// the member when the dialog starts; on OK reads it back, and refuses a text that does not
// parse with "Please enter a number." or "Please enter an integer.", keeping the dialog open
// with that edit focused and its text selected.
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);

// On OK, after the member's DDX_Text: refuses a value outside [minValue, maxValue] with
// "Please enter a number between <min> and <max>." on the same edit.
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);
