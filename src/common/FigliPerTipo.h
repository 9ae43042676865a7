#pragma once
// Searching an object's children by a class of the program's own.
//
// Qt tells the type of an object by its meta-object. A class without Q_OBJECT
// has none of its own, only its nearest base's: a search for it takes any
// object of that base. Qt 6.8 refuses such a search when compiled; older Qt
// (6.4) accepts it silently. These refuse it on every version: search a class
// of the program's own through them, not through findChild/findChildren.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <type_traits>

namespace brumak {

// True when T itself declares Q_OBJECT (a base's does not count): the
// meta-call Q_OBJECT declares is then a member of T.
template <class T>
inline constexpr bool HaMetaOggetto =
    std::is_same_v<decltype(&T::qt_metacall), int (T::*)(QMetaObject::Call, int, void**)>;

template <class T>
T* Figlio(const QObject& genitore, const QString& nome = QString(),
          Qt::FindChildOptions opzioni = Qt::FindChildrenRecursively) {
    static_assert(HaMetaOggetto<std::remove_cv_t<T>>,
                  "No Q_OBJECT in the class searched for: the search would take any object of its base");
    return genitore.findChild<T*>(nome, opzioni);
}

template <class T>
T* Figlio(const QObject& genitore, Qt::FindChildOptions opzioni) {
    return Figlio<T>(genitore, QString(), opzioni);
}

template <class T>
QList<T*> Figli(const QObject& genitore, const QString& nome = QString(),
                Qt::FindChildOptions opzioni = Qt::FindChildrenRecursively) {
    static_assert(HaMetaOggetto<std::remove_cv_t<T>>,
                  "No Q_OBJECT in the class searched for: the search would take any object of its base");
    return genitore.findChildren<T*>(nome, opzioni);
}

template <class T>
QList<T*> Figli(const QObject& genitore, Qt::FindChildOptions opzioni) {
    return Figli<T>(genitore, QString(), opzioni);
}

} // namespace brumak
