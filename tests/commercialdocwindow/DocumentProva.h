#pragma once
// A sales or purchase document as the document window hands it to the save and to the line
// rules, held in memory: the header editors by field, and the grid both by column (each with the
// table field it is stored in, none for a computed one) and by slot.
#include "KD.Operacions.VECL.Formulari.h"
#include "KD.Operacions.Vendes.Linies.h"

#include <QList>
#include <QMap>
#include <QString>
#include <initializer_list>
#include <utility>

class DocumentProva : public tKDCapcaleraDocument, public tKDReixaDocument, public kdvecl::tKDLinies {
public:
    // The grid's columns in order: slot and table field.
    explicit DocumentProva(std::initializer_list<std::pair<int, const char*>> parColumnes)
    {
        for (const auto& [slot, camp] : parColumnes)
            fCols.append({slot, QString::fromLatin1(camp)});
    }
    // Header.
    QMap<QString, QString> Valors, Carregats;
    bool TeCamp(const QString& c) const override { return Valors.contains(c.toUpper()); }
    QString Valor(const QString& c) const override { return Valors.value(c.toUpper()); }
    QString ValorCarregat(const QString& c) const override { return Carregats.value(c.toUpper()); }
    void PrenValorsCarregats() override { Carregats = Valors; }
    // Grid by column.
    int RowCount() const override { return int(fFiles.size()); }
    int ColCount() const override { return int(fCols.size()); }
    QString Cells(int c, int f) const override { return fFiles.at(f).value(fCols.at(c).first); }
    tKDPropietatsCelda ObtePropietatsCelda(int c, int) const override { return {fCols.at(c).second, fCols.at(c).first}; }
    // Grid by slot.
    int Files() const override { return int(fFiles.size()); }
    bool TeSlot(int s) const override
    {
        for (const auto& c : fCols)
            if (c.first == s)
                return true;
        return false;
    }
    QString Cella(int s, int f) const override { return f < fFiles.size() ? fFiles.at(f).value(s) : QString(); }
    void PosaCella(int s, int f, const QString& t) override
    {
        if (TeSlot(s))
            fFiles[f][s] = t;
    }
    void InsereixFila(int f) override { fFiles.insert(f, QMap<int, QString>()); }
    void EsborraFila(int f) override { fFiles.removeAt(f); }

    QList<std::pair<int, QString>> fCols;
    QList<QMap<int, QString>> fFiles;
};
