#pragma once

#include <QStringList>

#include <memory>

class CMainFrame;
class CZellDoc;
class QTranslator;

// The application: the one document and its main window. The process's
// QApplication is made before it, so tests can start it with arguments of
// their own.
class CZellApp {
public:
    CZellApp();
    ~CZellApp();

    // Loads Qt's Simplified Chinese texts for the dialogs and buttons Qt
    // draws itself, builds the document and the window, opens a file named after the
    // program's own name like File > Open, and shows the window.
    void InitInstance(const QStringList& arguments);

    CZellDoc& Document() const { return *m_pDoc; }
    CMainFrame* MainFrame() const { return m_pFrame.get(); }

private:
    // Installed while the application lives.
    std::unique_ptr<QTranslator> m_pQtTexts;
    std::unique_ptr<CZellDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
