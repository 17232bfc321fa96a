#pragma once

#include <QPixmap>
#include <QWidget>

class QEvent;

// The start-up picture: a borderless window centred on the screen that stays until the first
// key or mouse-button press anywhere in the program, which it takes for itself.
class CSplashWindow : public QWidget {
public:
    ~CSplashWindow() override;

    static void EnableSplash(bool enable);
    // Creates and shows the window when enabled and none is up; paints it at once.
    static void ShowSplash(QWidget* parent = nullptr);
    // True when the event closed the splash window and must go no further.
    static bool FilterSplashMessage(QEvent* event);
    static void HideSplash();

    // The window while it is up, else null.
    static CSplashWindow* Current() { return s_pSplashWindow; }

    static inline const QString kPicture = QStringLiteral(":/images/splash146.png");

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWindow(QWidget* parent);
    bool CreateSplash();
    void PaintNow();

    static constexpr int kExposeTries = 20;

    QPixmap m_bitmap;

    static bool s_enabled;
    static CSplashWindow* s_pSplashWindow;
};
