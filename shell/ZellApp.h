#pragma once

#include <QApplication>

#include <memory>

class CMainFrame;
class CZellDoc;

// The application: the one document and its main window.
class CZellApp : public QApplication {
    Q_OBJECT
public:
    CZellApp(int& argc, char** argv);
    ~CZellApp() override;

    // Builds the document and the window, opens a file named on the
    // command line like File > Open, and shows the window.
    bool InitInstance();

    CZellDoc& Document() const { return *m_pDoc; }
    CMainFrame* MainFrame() const { return m_pFrame.get(); }

private:
    std::unique_ptr<CZellDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
