#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

// The zoom box of a program's toolbar: a drop-down list without an edit field whose entries are
// percentages written as the program wants them shown (" 100%", "1000%"). Only the user's choice is
// reported: a zoom that a view selects to show its own zoom must not zoom that view a second time.
class ZoomBox : public QComboBox {
public:
    explicit ZoomBox(const QStringList& entries, QWidget* parent = nullptr);

    // The percentage of an entry: its text without the last character, read as a decimal number; 0 for
    // an empty or unreadable text and for an index outside the list.
    int ZoomOfEntry(int index) const;
    // The percentage of the selected entry; 0 when none is selected.
    int GetCurZoom() const;
    // The first entry whose percentage is exactly this one (80 never finds " 800%"); -1 when none is.
    int FindZoom(int percent) const;

    // Runs when the user picks an entry, never when code selects one.
    void SetOnChosen(std::function<void()> chosen) { m_chosen = std::move(chosen); }

private:
    std::function<void()> m_chosen;
};
