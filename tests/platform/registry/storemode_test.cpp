// The store's file modes: the machine's store lives in a folder a group
// writes, so every member must be able to write the file and its journal.
#include "platform/registry/regtestsupport.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace tw::registry::test {
namespace {

const QStringList Key{u"SOFTWARE"_qs, u"Nimbrel"_qs};

mode_t modeOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(StoreMode, ANewStoreAndItsJournalAreGroupWritableWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        TempStore t;
        t.store.createKey(Root::LocalMachine, Key);
        ASSERT_TRUE(t.store.setValue(Root::LocalMachine, Key, u"Build Number"_qs, REG_DWORD, dwordBytes(0x78)));
        EXPECT_EQ(modeOf(t.store.path()), mode_t(0664));
        // The journal is kept between writes and takes the file's mode.
        ASSERT_TRUE(QFileInfo::exists(t.store.path() + u"-journal"_qs));
        EXPECT_EQ(modeOf(t.store.path() + u"-journal"_qs), mode_t(0664));
    }
}

// An administrator's choice for an existing store stands.
TEST(StoreMode, AnExistingStoreKeepsItsMode)
{
    TempStore t;
    t.store.createKey(Root::LocalMachine, Key);
    ASSERT_TRUE(QFile::setPermissions(t.store.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(t.store.setValue(Root::LocalMachine, Key, u"Version Number"_qs, REG_DWORD, dwordBytes(0x30001)));
    EXPECT_EQ(modeOf(t.store.path()), mode_t(0640));
}

}  // namespace
}  // namespace tw::registry::test
