/*
 * Takes the main frame's place for the canvas and keeps what it is told in public fields that
 * tests read or preset. It registers itself with the view class for as long as it lives, so the
 * canvas finds it without being handed it. Zoom steps are worked out from a fixed list of entries;
 * most other calls are only counted or stored.
 */
#pragma once

#include "symbol_editor/view/ITovalisFrame.h"
#include "symbol_editor/view/TovalisView.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Must stay in ascending order, as stepping the zoom moves to the neighbouring entry.
inline constexpr int kZoomBoxEntries[] = {100, 200, 400, 800, 1000};

// The main frame's part as a test of the canvas sees it: a zoom box of the five entries, the two bars and
// what the canvas told them, the commands it ran and how often it asked for the commands' states.
class FakeFrame : public ITovalisFrame {
public:
    // The registration is static, so there can be one frame at a time. The destructor clears it,
    // and views must not need the frame after that.
    FakeFrame() { CTovalisView::SetMainFrame(this); }
    ~FakeFrame() override { CTovalisView::SetMainFrame(nullptr); }

    // A zoom outside the entries is recorded but leaves the selection alone: 300 after 200 keeps
    // 200.
    void SetZoom(int zoom) override
    {
        calls.push_back("zoom " + std::to_string(zoom));
        if (std::find(std::begin(kZoomBoxEntries), std::end(kZoomBoxEntries), zoom) != std::end(kZoomBoxEntries))
            selected = zoom;
    }
    int ZoomIn() override { return Step(1); }
    int ZoomOut() override { return Step(-1); }
    int GetCurZoom() const override { return selected; }
    void SetStatusText(const QString&) override {}
    void ShowPropsBar(bool show) override
    {
        calls.push_back(show ? "props shown" : "props hidden");
        propsShown = show;
    }
    void ShowIcPropsBar(bool show) override
    {
        calls.push_back(show ? "ic shown" : "ic hidden");
        icShown = show;
    }
    void ShowElementProperties(KGEAncestor* element, CTovalisDoc*) override
    {
        shown = element;
        ++propertyCalls;
    }
    void ShowIcProperties(KIcDescription* ic, CTovalisDoc* owner) override
    {
        shownIc = ic;
        icOwner = owner;
    }
    void UpdateActions() override { ++actionUpdates; }
    void RunCommand(int id) override { commands.push_back(id); }
    // The shown element is forgotten whoever the owner is. The IC description goes only for a null
    // owner or the document it was shown for.
    void dropItemReferences(const CTovalisDoc* owner) override
    {
        ++drops;
        shown = nullptr;
        if (!owner || owner == icOwner)
            shownIc = nullptr;
    }

    // 0 means that no entry is selected; stepping then returns 0 until a test presets an entry.
    int selected = 0;
    bool propsShown = true;
    bool icShown = true;
    int drops = 0;
    KGEAncestor* shown = nullptr;
    KIcDescription* shownIc = nullptr;
    CTovalisDoc* icOwner = nullptr;
    int propertyCalls = 0;
    int actionUpdates = 0;
    std::vector<int> commands;
    std::vector<std::string> calls;

private:
    // From 200 a step of 1 selects and returns 400. From 1000 it returns 0 and keeps the
    // selection.
    int Step(int step)
    {
        const auto* at = std::find(std::begin(kZoomBoxEntries), std::end(kZoomBoxEntries), selected);
        const int index = int(at - std::begin(kZoomBoxEntries)) + step;
        // The search must be checked on its own: with nothing found the index starts at 5, and a
        // step of -1 would give 4, a valid entry.
        if (at == std::end(kZoomBoxEntries) || index < 0 || index >= int(std::size(kZoomBoxEntries)))
            return 0;
        selected = kZoomBoxEntries[index];
        return selected;
    }
};

} // namespace testsupport
