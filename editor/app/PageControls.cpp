/*
 * Makes the check boxes, spin boxes and titled groups of the settings pages, each returned without
 * a parent for a layout to take over.
 */
#include "editor/app/PageControls.h"

#include "common/KTranslator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>

#include <algorithm>

QCheckBox* PageCheckBox(const char* key, bool checked)
{
    auto* box = new QCheckBox(Translated(key));
    box->setChecked(checked);
    return box;
}

QSpinBox* PageSpinBox(int minimum, int maximum, int value)
{
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setValue(std::clamp(value, minimum, maximum));
    return spin;
}

QGroupBox* PageGroup(const char* key, QLayout* layout)
{
    auto* group = new QGroupBox(Translated(key));
    // The layout's widgets become children of the group.
    group->setLayout(layout);
    return group;
}
