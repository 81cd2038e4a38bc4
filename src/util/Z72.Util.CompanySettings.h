#pragma once
#include <QString>
#include <QVariant>

// The company settings row as the helpers see it; the per-thread database context implements
// it. ValorINI answers a null QVariant for a column the row does not have.
class CompanySettings {
public:
    virtual ~CompanySettings() = default;
    virtual QVariant ValorINI(const QString& column) const = 0;
};
