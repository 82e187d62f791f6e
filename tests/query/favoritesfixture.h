#pragma once

#include "platform/registry/regtestsupport.h"
#include "query/favorites.h"
#include "registry/registryapi.h"
#include "fixtures/scripteddialogs.h"

namespace tw::test {

// A store of its own, the builder's favourites over it with scripted
// dialogs, and the names its menu was last given.
class FavoritesFixture : public ::testing::Test {
protected:
    FavoritesFixture()
    {
        favorites.setMenuHook([this](const QStringList &names) { menu = names; });
    }

    // A favourite as another copy of the program saved it.
    void store(const QString &name, const QString &query, const QString &dbName = u"ZorvaDB"_qs)
    {
        const QString path = Favorites::KeyPath + u'\\' + name;
        api.createKey(registry::HKEY_LOCAL_MACHINE, path);
        api.writeValue(registry::HKEY_LOCAL_MACHINE, path, u"DBName"_qs, registry::REG_SZ, dbName);
        api.writeValue(registry::HKEY_LOCAL_MACHINE, path, u"Query"_qs, registry::REG_SZ, query);
    }

    QString stored(const QString &name, const QString &value = u"Query"_qs) const
    {
        return std::get<QString>(api.readValue(registry::HKEY_LOCAL_MACHINE, Favorites::KeyPath + u'\\' + name,
                                               value, registry::REG_SZ, u"<missing>"_qs));
    }

    QStringList storedNames() const
    {
        return api.enumSubKeys(registry::HKEY_LOCAL_MACHINE, Favorites::KeyPath).value_or(QStringList{u"<none>"_qs});
    }

    registry::test::TempStore t;
    registry::RegistryAPI api{t.store};
    ScriptedDialogs dialogs;
    Favorites favorites{api, dialogs};
    QStringList menu{u"<never told>"_qs};
};

}  // namespace tw::test
