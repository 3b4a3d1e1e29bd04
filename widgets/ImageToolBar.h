#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QToolBar>

#include <utility>

class QAction;

// The main window's toolbar: seven buttons whose full-colour pictures (the
// caption is part of the picture) are cut from one image strip, with the
// strip's bottom-left colour transparent. Buttons 1, 3 and 5 all open a
// file. The frame connects the signals to its commands. The pictures'
// black captions are drawn in the palette's button text colour, so they
// stay readable on a dark palette.
class CImageToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 7;
    static constexpr int kButtonWidth = 54;
    static constexpr int kButtonHeight = 55;

    explicit CImageToolBar(QWidget* pParent = nullptr);

    // The resource strip the window uses for all three button states.
    static QString DefaultStrip();

    // Replaces the pictures of the normal, hot (pointer over the button) and
    // disabled states; an empty disabled path leaves that state to the
    // style. Stops at the first strip that cannot be used, keeping what the
    // states before it got.
    bool SetToolBarImages(int nButtonWidth, const QString& strNormal, const QString& strHot,
                          const QString& strDisabled);

    // One picture per nButtonWidth columns of the strip, left to right; the
    // columns left over at the right are not used. Every pixel of the colour
    // of the strip's bottom-left pixel becomes transparent. Empty when the
    // strip cannot be read or holds no whole picture.
    static QList<QImage> LoadImageList(const QString& strPath, int nButtonWidth);

    QAction* ButtonAction(int nIndex) const;

signals:
    void openRequested();
    void saveAsRequested();
    void outputRequested();
    void aboutRequested();
    void exitRequested();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    // The strips' pictures on the buttons, for the palette as it is.
    void ApplyImages();
    void AddButton(const QString& strPrompt, const char* pszName, void (CImageToolBar::*pSignal)());
    QList<QAction*> m_buttons;
    // Each state's pictures as cut from its strip.
    QList<std::pair<QIcon::Mode, QList<QImage>>> m_images;
};
