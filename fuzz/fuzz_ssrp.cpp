// SSRP replies: any datagram parses without failing, every record found keeps
// to the protocol's limits and comes from the datagram's declared data, and
// the port lookup agrees with the records.

#include "fuzzcheck.h"

#include "platform/odbc/ssrp.h"

#include <algorithm>

using namespace tw::db;
using tw::fuzz::shown;

namespace {

void checkInstance(const SsrpInstance &found, QByteArrayView declaredData)
{
    const QString where = u" in record "_qs + shown(found.serverName) + u"/"_qs + shown(found.instanceName);
    FUZZ_CHECK(!found.serverName.isEmpty() && !found.instanceName.isEmpty(), "a record without a name");
    // Decoding never makes more characters than there were bytes.
    FUZZ_CHECK(found.serverName.size() <= SsrpMaxNameBytes && found.instanceName.size() <= SsrpMaxNameBytes,
               u"a name beyond the limit"_qs + where);
    for (const QChar c : QString(found.serverName + found.instanceName))
        FUZZ_CHECK(c.unicode() >= 0x20, u"a control character in a name"_qs + where);
    FUZZ_CHECK(found.version.size() <= SsrpMaxVersionBytes, u"a version beyond the limit"_qs + where);
    FUZZ_CHECK(std::all_of(found.version.cbegin(), found.version.cend(),
                           [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }),
               u"a version of other than digits and dots"_qs + where);
    if (found.tcpPort)
        FUZZ_CHECK(*found.tcpPort >= 1, u"TCP port 0"_qs + where);

    // What is read comes from the declared data, as "key;value;".
    const auto within = [&](const QByteArray &bytes) { return declaredData.indexOf(bytes) >= 0; };
    if (!found.serverName.contains(QChar::ReplacementCharacter))
        FUZZ_CHECK(within(';' + found.serverName.toLocal8Bit() + ';'), u"a server name not in the reply"_qs + where);
    if (!found.instanceName.contains(QChar::ReplacementCharacter))
        FUZZ_CHECK(within(';' + found.instanceName.toLocal8Bit() + ';'),
                   u"an instance name not in the reply"_qs + where);
    if (!found.version.isEmpty())
        FUZZ_CHECK(within(';' + found.version.toLatin1() + ';'), u"a version not in the reply"_qs + where);
    if (found.tcpPort) {
        // Written with up to five digits, leading zeros allowed.
        const QByteArray digits = QByteArray::number(*found.tcpPort);
        bool listed = false;
        for (qsizetype zeros = 0; zeros + digits.size() <= 5; ++zeros)
            listed = listed || within(';' + QByteArray(zeros, '0') + digits + ';');
        FUZZ_CHECK(listed, u"a port not in the reply"_qs + where);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<SsrpInstance> found = parseSsrpReply(datagram);
    if (found.isEmpty())
        return 0;
    FUZZ_CHECK(datagram.size() >= 3 && quint8(datagram[0]) == 0x05, "records from a datagram that is no SVR_RESP");
    const qsizetype declared = quint8(datagram[1]) | qsizetype(quint8(datagram[2])) << 8;
    FUZZ_CHECK(declared <= datagram.size() - 3, "records from a datagram shorter than it declares");
    // The "key;value;" pairs start after the header; a leading ";" lets the
    // first key be found like the others.
    const QByteArray declaredData = ';' + datagram.mid(3, declared);
    for (const SsrpInstance &instance : found)
        checkInstance(instance, declaredData);

    // Bytes beyond the declared size are not read.
    FUZZ_CHECK(parseSsrpReply(QByteArray(datagram.left(3 + declared) + "ServerName;X;InstanceName;Y;tcp;1;;")) == found,
               "bytes beyond the declared size changed the records");

    // The port lookup gives the first record of that instance that has a port.
    for (const SsrpInstance &instance : found) {
        std::optional<quint16> expected;
        for (const SsrpInstance &other : found)
            if (other.tcpPort && other.instanceName.compare(instance.instanceName, Qt::CaseInsensitive) == 0) {
                expected = other.tcpPort;
                break;
            }
        FUZZ_CHECK(parseSsrpInstancePort(datagram, instance.instanceName) == expected,
                   u"the port lookup disagrees with the records for "_qs + shown(instance.instanceName));
    }
    return 0;
}
