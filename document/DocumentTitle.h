#pragma once
// The document's title as the undo store refreshes it after each step: the title shows whether the
// board differs from the one saved. The document implements it.

#include <string>

class DocumentTitle
{
public:
    virtual ~DocumentTitle() = default;

    // The title with " (更新)" while modified; an empty text keeps the present title.
    virtual void SetTitle(const std::string& text) = 0;
};
