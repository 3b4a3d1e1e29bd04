#pragma once

#include <QComboBox>
#include <QStringList>

// Whether vertical faces (names beginning with '@') are listed; shared by
// every font name box and written only by SetIncludeVertical.
extern bool g_bIncludeVertical;

// The font name box: the installed faces that cover GB2312, each once,
// sorted as the list control sorts (case-insensitively).
class CFontCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFontCombo(QWidget* pParent = nullptr);

    // Refills the list from the platform. Sends no selection change; the
    // name selected before stays selected when it is still listed.
    void FillFontList();
    void SetIncludeVertical(bool bInclude);

private:
    QStringList m_listNames;
};
