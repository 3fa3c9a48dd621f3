#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <vector>

// Reading our metafiles back in tests: the records walked by their sizes, and the SVG that the
// independent reader emf2svg-conv makes of a file.
namespace emfreading {

struct EmfRecord {
    uint32_t type = 0;
    QByteArray bytes;  // the whole record, type and size included

    uint32_t U32(qsizetype offset) const
    {
        return offset + 4 <= bytes.size() ? qFromLittleEndian<uint32_t>(bytes.constData() + offset) : 0;
    }
    int32_t I32(qsizetype offset) const { return int32_t(U32(offset)); }
};

inline uint32_t U32At(const QByteArray& bytes, qsizetype offset)
{
    return offset + 4 <= bytes.size() ? qFromLittleEndian<uint32_t>(bytes.constData() + offset) : 0;
}

// Every record in file order; fails the test when a size is not a positive multiple of four or runs
// past the end.
inline std::vector<EmfRecord> Records(const QByteArray& file)
{
    std::vector<EmfRecord> records;
    qsizetype at = 0;
    while (at < file.size()) {
        const uint32_t size = U32At(file, at + 4);
        if (size < 8 || size % 4 != 0 || at + qsizetype(size) > file.size()) {
            ADD_FAILURE() << "a record at offset " << at << " has the size " << size;
            break;
        }
        records.push_back({U32At(file, at), file.mid(at, size)});
        at += size;
    }
    return records;
}

// The text of UTF-16 code units at an offset of the bytes.
inline QString Utf16At(const QByteArray& bytes, qsizetype offset, qsizetype units)
{
    QString text;
    for (qsizetype i = 0; i < units && offset + 2 * i + 2 <= bytes.size(); ++i)
        text += QChar(qFromLittleEndian<uint16_t>(bytes.constData() + offset + 2 * i));
    return text;
}

// The SVG emf2svg-conv writes for the metafile; empty, with a failure, when it is not installed
// (tools/install-deps installs it) or refuses the file.
inline QString ToSvg(const QByteArray& file)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "emf2svg-conv is missing: tools/install-deps installs it";
        return {};
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.emf"));
    const QString out = dir.filePath(QStringLiteral("out.svg"));
    QFile emf(in);
    if (!emf.open(QIODevice::WriteOnly) || emf.write(file) != file.size()) {
        ADD_FAILURE() << "cannot write " << in.toStdString();
        return {};
    }
    emf.close();
    QProcess process;
    process.start(program, {QStringLiteral("-i"), in, QStringLiteral("-o"), out});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "emf2svg-conv failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QFile svg(out);
    if (!svg.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "emf2svg-conv wrote no SVG";
        return {};
    }
    return QString::fromUtf8(svg.readAll());
}

} // namespace emfreading
