#pragma once
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

using tZ72ArrayOfString = QStringList;
// One query row: one value per column, in column order.
using tZ72ArrayOfVariant = QVariantList;

// Variant conventions: unassigned is QVariant(), Null is VariantNull(), money is
// QVariant::fromValue(Money).
inline QVariant VariantNull() { return QVariant(QMetaType::fromType<std::nullptr_t>()); }
inline bool EsVariantNull(const QVariant& v) { return v.metaType() == QMetaType::fromType<std::nullptr_t>(); }

// One named value of an option list.
struct tZ72Opcio {
    QString Clau;
    QVariant Valor;
};

// A list of named values passed by value (window parameters, SQL parameters, default values).
// Names match case-insensitively, the first match wins; insertion order is kept.
struct tZ72Opcions {
    QList<tZ72Opcio> fOpcions;

    tZ72Opcio fGetOpcio(int index) const;
    void fSetOpcio(int index, const tZ72Opcio& opcio);
    QVariant fBuscaValorOpcio(const QString& nom) const;
    bool ExisteixOpcio(const QString& nom) const;
    void fPosaValorOpcio(const QString& nom, const QVariant& valor);
    void Clear();
    int Count() const;
};
