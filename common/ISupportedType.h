#pragma once

#include <QString>

// A symbol description that can be saved as a library file of its own kind.
class ISupportedType {
public:
    virtual ~ISupportedType() = default;
    // Without the dot: "npd" or "nicd".
    virtual QString GetFileExtension() const = 0;
    // Saves the description as a new library item at the path; false when the file could not be written.
    virtual bool SaveToFile(const QString& path) = 0;
};
