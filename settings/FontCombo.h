#pragma once

#include <QComboBox>
#include <QStringList>

// Whether vertical faces (names beginning with '@') are listed; shared by
// every font name box and written only by SetIncludeVertical.
extern bool g_bIncludeVertical;

// The font name box: the installed faces that cover GB2312, each once,
// sorted as the list control sorts (case-insensitively), then the font file
// drawn with, if any, shown by its name, and last an entry that asks for a
// font file.
class CFontCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFontCombo(QWidget* pParent = nullptr);

    // Whether the item is the entry that asks for a font file.
    bool IsFileEntry(int nIndex) const;
    // The path of a font file item; empty for a face name.
    QString FontFile(int nIndex) const;
    // Lists the font file before the entry, in place of one listed before,
    // and selects it; sends no selection change.
    void ShowFontFile(const QString& path);
    // Selects the item without a selection change.
    void SelectQuietly(int nIndex);

    // Refills the list from the platform. Sends no selection change; the
    // name selected before stays selected when it is still listed.
    void FillFontList();
    void SetIncludeVertical(bool bInclude);

private:
    // The font file item and the entry, after the face names.
    void AddFileItems();

    QStringList m_listNames;
    QString m_strFontFile;
};
