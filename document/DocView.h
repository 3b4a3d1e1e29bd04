#pragma once

// A view of the document: told of every change, in attach order.
class IDocView {
public:
    virtual ~IDocView() = default;
    virtual void OnUpdate(IDocView* pSender) = 0;
};
