#pragma once
// What saving a board asks of the main window: the new-board marks of the open boards, the
// auto-save flag and the auto-save timer. The main window implements it.

class FrameAutoSave
{
public:
    // Whether an open board carries the new-board mark.
    virtual bool IsAnyDocumentMarked() const = 0;
    // Clears every board's mark; unless clearOnly, marks the active one.
    virtual void MarkActiveDocument(bool clearOnly) = 0;
    // The auto-save flag, cleared by taking it.
    virtual bool TakeAutoSaveFlag() = 0;
    // The auto-save timer stops, and unless wParam is 1 starts again; now or from the main
    // window's own loop.
    virtual void OnAutoSaveMessage(int wParam) = 0;
    virtual void PostAutoSaveMessage(int wParam) = 0;

protected:
    FrameAutoSave() = default;
    ~FrameAutoSave() = default;
    FrameAutoSave(const FrameAutoSave&) = default;
    FrameAutoSave& operator=(const FrameAutoSave&) = default;
};
