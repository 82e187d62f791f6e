/*
 * Moves registry branches between .reg files and the store, and converts text values between the
 * store's UTF-8 and the bytes of either file format, going through QString each time. An import
 * parses the whole file before it hands the edits to the store as one batch. An export reads the
 * branch from the store first, and only then opens the target.
 */
#include "platform/registry/regfile.h"

#include "platform/registry/regencoding.h"
#include "platform/usertext.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tw::registry {

namespace {

QString lineMessage(int line, const QString &message)
{
    if (line <= 0)
        return message;
    //: %1 is the line number, %2 what is wrong on that line.
    return QCoreApplication::translate("tw::registry::RegFile", "Line %1: %2").arg(QString::number(line), message);
}

}  // namespace

// what() carries the message as UTF-8 and message() as a QString; both already hold the line
// prefix, so a caller must not add it again.
RegFileError::RegFileError(int line, const QString &message)
    : std::runtime_error(lineMessage(line, message).toStdString()), m_line(line),
      m_message(lineMessage(line, message))
{
}

bool isTextType(quint32 type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

QString storeBytesToText(QByteArrayView storeBytes)
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(storeBytes);
}

QByteArray storeTextToFileBytes(const QByteArray &storeBytes, RegFormat format)
{
    const QString text = storeBytesToText(storeBytes);
    if (format == RegFormat::Regedit4)
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF goes out as its two
    // surrogates.
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

std::optional<QByteArray> fileBytesToStoreText(const QByteArray &fileBytes, RegFormat format)
{
    if (format == RegFormat::Regedit4)
        return QString::fromLatin1(fileBytes).toUtf8();
    if (fileBytes.size() % 2 != 0)
        return std::nullopt;
    QString text(fileBytes.size() / 2, Qt::Uninitialized);
    // The quint8 casts keep a signed char from spreading its sign: the bytes E9 00 must give
    // 0x00E9, not 0xFFE9.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(fileBytes[2 * i]) | quint8(fileBytes[2 * i + 1]) << 8));
    return text.toUtf8();
}

void importRegFile(RegistryStore &store, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw RegFileError(0, QCoreApplication::translate("tw::registry::RegFile", "Cannot read %1: %2")
                                  .arg(fileName, file.errorString()));
    // A malformed file throws here, before the store is touched.
    const ParsedRegFile parsed = parseRegFile(file.readAll());
    store.apply(parsed.edits);
}

void exportRegFile(const RegistryStore &store, const QString &fileName, Root root, const QStringList &path,
                   RegFormat format)
{
    // Read before the target is opened, so a missing key leaves the disk alone.
    const auto tree = store.tree(root, path);
    if (!tree)
        throw RegFileError(0, QCoreApplication::translate("tw::registry::RegFile", "The key %1 does not exist")
                                  .arg(fullKeyPath(root, path)));
    // Written to a temporary file and renamed, so a failed export leaves an
    // older file of the same name whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeRegFile(*tree, root, path, format)) < 0
        || !file.commit())
        throw RegFileError(0, QCoreApplication::translate("tw::registry::RegFile", "Cannot write %1: %2")
                                  .arg(fileName, file.errorString()));
}

}  // namespace tw::registry
