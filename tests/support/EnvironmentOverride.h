// Sets environment variables for one test and puts the old values back
// afterwards.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <map>

class EnvironmentOverride {
public:
    ~EnvironmentOverride()
    {
        for (const auto& [name, value] : saved_)
            apply(name, value);
    }

    void set(const QByteArray& name, const QByteArray& value)
    {
        if (!saved_.count(name))
            saved_[name] = qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray();
        apply(name, value);
    }

private:
    static void apply(const QByteArray& name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }

    std::map<QByteArray, QByteArray> saved_;
};

// Sets one environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) { override_.set(name, value); }

private:
    EnvironmentOverride override_;
};
