#pragma once

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariant>

namespace cardroom {

// The one object of a type that an engine's QML reaches as a singleton, made by the app (with the device it
// shows) rather than by the engine. The app keeps ownership.
template <class T>
class EngineSingleton {
public:
    static void Provide(QQmlEngine& engine, T& object) {
        QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
        engine.setProperty(Key(), QVariant::fromValue(static_cast<QObject*>(&object)));
    }
    // For QML_SINGLETON's create(): the object provided for that engine, or null.
    static T* Of(QQmlEngine* engine) {
        if (!engine) return nullptr;
        return qobject_cast<T*>(engine->property(Key()).template value<QObject*>());
    }

private:
    static const char* Key() { return T::staticMetaObject.className(); }
};

}  // namespace cardroom
