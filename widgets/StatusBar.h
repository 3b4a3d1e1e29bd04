#pragma once

#include <QRect>
#include <QStatusBar>
#include <QString>

class QLabel;
class QToolButton;

// The main window's status bar as a row of panes. Pane 0 is the stretching
// message pane, which shows the idle text "就绪"; the panes after it are the
// QLabels added to the bar later (the lock indicators), in the order they
// were made. Menu and toolbar prompts cover pane 0 as temporary messages.
// A text too long for pane 0 is whole in its tip, and a 全文 button beside
// it shows it in a box to read and copy.
class CStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CStatusBar(QWidget* pParent = nullptr);

    static QString IdleText();

    int GetCount() const;
    // Null for an index that names no pane.
    QLabel* GetPane(int nPane) const;
    // In status-bar coordinates; an empty rectangle for no pane.
    QRect GetItemRect(int nPane) const;
    QString GetPaneText(int nPane) const;
    // True when the pane shows strText and no prompt covers it.
    bool ShowsPaneText(int nPane, const QString& strText) const;
    // Replaces a prompt shown over pane 0. bUpdate paints the pane at once,
    // for callers that hold the thread;
    // the text the pane already shows is not painted again.
    bool SetPaneText(int nPane, const QString& strText, bool bUpdate = true);
    // The 全文 button, shown while pane 0's text does not fit.
    QToolButton* WholeTextButton() const { return m_pWhole; }
    // Shows pane 0's text whole, selectable.
    void ShowWholeText();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The 全文 button shows when pane 0's text needs more room than it has.
    void FitWholeText();
    QToolButton* m_pWhole = nullptr;
};
