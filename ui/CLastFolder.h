#pragma once

#include <QString>

// The folder of the circuit file used last, where the open and save dialogs start; the current
// folder until a file has been opened or saved.
class CLastFolder {
public:
    QString Path() const;
    // Remembers the folder of this file.
    void Remember(const QString& filePath);

private:
    QString m_path;
};
