#pragma once

class QCheckBox;
class QGroupBox;
class QLayout;
class QSpinBox;

// The controls the settings sheet's pages are made of, their texts translated from their keys.
QCheckBox* PageCheckBox(const char* key, bool checked);
// The value is brought into the range.
QSpinBox* PageSpinBox(int minimum, int maximum, int value);
QGroupBox* PageGroup(const char* key, QLayout* layout);
