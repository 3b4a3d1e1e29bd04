#pragma once

#include <QProgressBar>
#include <QRect>
#include <QString>

class CStatusBar;

// A progress bar placed inside one pane of the status bar, with a short text
// in the same pane to its left. The generation run holds the thread while
// it steps the bar, so every change of the pane is painted at once, and
// only a change: a new text, or a bar grown by a pixel. When the
// bar goes, pane 0 shows the idle text again and any other pane the text it
// had before.
class CProgressBar : public QProgressBar {
    Q_OBJECT
public:
    // No bar yet: every operation does nothing until Create succeeds.
    CProgressBar();
    // A failure of Create leaves the object without a bar.
    CProgressBar(CStatusBar* pStatusBar, const QString& strText, int nWidthPercent, int nMaxValue, bool bSmooth,
                 int nPane);
    ~CProgressBar() override;

    bool Create(CStatusBar* pStatusBar, const QString& strText, int nWidthPercent, int nMaxValue, bool bSmooth,
                int nPane);

    // The status bar holding the bar; null when there is no bar.
    CStatusBar* GetStatusBar() const;
    bool Resize();
    bool SetText(const QString& strText);
    bool SetRange(int nLower, int nUpper, int nStep);
    // Both show the bar again and return the previous step or position.
    int SetStep(int nStep);
    int StepIt();
    void Clear();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QRect PlacedRect(const CStatusBar& statusBar) const;
    // The filled part of the bar in pixels, for the value it holds now.
    int FilledWidth() const;

    int m_nWidthPercent = 100;
    int m_nPane = 0;
    int m_nStep = 1;
    QString m_strText;
    QString m_strSavedPaneText;
    int m_nPaintedWidth = -1;  // FilledWidth() at the last paint
    QRect m_rcPlaced;          // where the bar was last moved; empty until then
};
