#pragma once

#include "document/DocView.h"

#include <QTreeWidget>

#include <string>

class CZellDoc;
class QTreeWidgetItem;

// The character tree: the characters of a text source under "字模序列",
// or one item with a bitmap source's size. Selecting an item makes its text
// the document's current character and tells the other views.
class CHZTreeView : public QTreeWidget, public IDocView {
    Q_OBJECT
public:
    explicit CHZTreeView(CZellDoc& doc, QWidget* pParent = nullptr);

    // Called once by the frame after the views are attached.
    void OnInitialUpdate();
    void OnUpdate(IDocView* pSender) override;

    // Fills the tree with nCount two-byte entries (lead, trail) of a
    // character list and returns the last item inserted.
    QTreeWidgetItem* FillCharacters(const unsigned char* pEntries, int nCount);

private:
    void ShowBitmapSize(int nWidth, int nHeight);
    // Makes the source's first character the current one when the current
    // one is not among its characters.
    void FollowSource();
    void OnSelchanged();

    CZellDoc& m_doc;
    std::string m_strShownList;  // the character list the tree was last filled with
};
