#pragma once

#include "document/RangeFace.h"

#include <QDialog>
#include <QStringList>

#include <optional>

#include <string>
#include <vector>

class CFontCombo;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// 后备字体: the user picks, from the installed faces, the faces that draw
// the characters the font lacks and puts them in the order they are tried;
// and faces that draw ranges of code points before the font does (typed as
// zell-cli --range-face takes them). Up to kMaxFallbacks faces in all.
class CFallbackDialog : public QDialog {
    Q_OBJECT
public:
    // faces: the names to pick from (UTF-8); chosen and rangeFaces: the
    // fallbacks and range faces as the settings hold them (code page 936
    // names, or font files).
    CFallbackDialog(const QStringList& faces, const std::vector<std::string>& chosen,
                    const std::vector<RangeFace>& rangeFaces, QWidget* pParent = nullptr);

    // The chosen fallbacks in order, as the settings hold them.
    std::vector<std::string> Fallbacks() const;
    // The range faces, in the order added.
    const std::vector<RangeFace>& RangeFaces() const { return m_rangeFaces; }

    // The installed faces the face box lists, without its font file items.
    static QStringList FacesOf(const CFontCombo& box);

private:
    void AddChosen(const QString& text, const std::string& stored);
    QLayout* CreateRangeControls();
    void AddRangeFace(RangeFace rangeFace);
    // The ranges typed, drawn with the face picked or a font file chosen;
    // ranges that do not read are refused with the form they take, a file
    // that draws nothing with its reason.
    void OnAddRange();
    void OnAddRangeFile();
    // The range face of the ranges typed and the face (UTF-8) or font
    // file, else nothing with the problem shown.
    std::optional<RangeFace> TypedRangeFace(const std::string& strFace);
    void OnRemoveRange();
    bool HasRoom() const;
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
    QLineEdit* m_editRanges = nullptr;
    QLabel* m_labelRangeProblem = nullptr;
    QListWidget* m_listRanges = nullptr;
    QPushButton* m_btnAddRange = nullptr;
    QPushButton* m_btnAddRangeFile = nullptr;
    QPushButton* m_btnRemoveRange = nullptr;
    std::vector<RangeFace> m_rangeFaces;
};
