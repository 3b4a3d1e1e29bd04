#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class CFontCombo;
class QListWidget;
class QPushButton;

// 后备字体: the user picks, from the installed faces, the faces that draw
// the characters the font lacks, up to kMaxFallbacks, and puts them in the
// order they are tried.
class CFallbackDialog : public QDialog {
    Q_OBJECT
public:
    // faces: the names to pick from (UTF-8); chosen: the fallbacks as the
    // settings hold them (code page 936 names, or font files).
    CFallbackDialog(const QStringList& faces, const std::vector<std::string>& chosen, QWidget* pParent = nullptr);

    // The chosen fallbacks in order, as the settings hold them.
    std::vector<std::string> Fallbacks() const;

    // The installed faces the face box lists, without its font file items.
    static QStringList FacesOf(const CFontCombo& box);

private:
    void AddChosen(const QString& text, const std::string& stored);
    void OnAdd();
    void OnRemove();
    void Move(int nDelta);
    void EnableButtons();

    QListWidget* m_listFaces = nullptr;
    QListWidget* m_listChosen = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnUp = nullptr;
    QPushButton* m_btnDown = nullptr;
};
