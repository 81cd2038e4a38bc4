#pragma once
// Kitchen tickets: what changed in a restaurant document since its last park, per kitchen area, and
// the options of the ticket each kitchen printer gets. Nothing is stored for the kitchen: the lines
// saved with the document at its previous park are the baseline.
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class tVQTPC_Dades;

// Entries keyed by area (1 character), course (1), code (13), description (30) and any number of
// 30-character attached texts, each with a quantity. Keys are compared without regard to case.
class tDadesComparacio {
public:
    QStringList Strings;
    QList<Money> Quantitats;

    void Clear();
    int Count() const { return int(Strings.size()); }
    int IndexOf(const QString& parClau) const;

    static QString CodificaArticle(int parElaboracio, int parPrimersSegons, const QString& parCodi,
                                   const QString& parDescripcio);
    static QString CodificaComentari(const QString& parClau, const QString& parText);
    // Appends a new entry, or adds the quantity to the entry with the same key; its index.
    int Afegeix(const QString& parClau, Money parQuantitat);
    void AfegeixComentari(int parIndex, const QString& parText);
    void AfegeixComentaris(int parIndex, const QString& parTexts);
    void SumaQuantitat(int parIndex, Money parQuantitat);
    Money DonaQuantitat(int parIndex) const { return Quantitats.at(parIndex); }

    int DonaElaboracio(int parIndex) const { return fDonaElaboracio(Strings.at(parIndex)); }
    int DonaPrimersSegons(int parIndex) const { return fDonaPrimersSegons(Strings.at(parIndex)); }
    QString DonaCodi(int parIndex) const { return fDonaCodi(Strings.at(parIndex)); }
    QString DonaDescripcio(int parIndex) const { return fDonaDescripcio(Strings.at(parIndex)); }
    QString DonaComentaris(int parIndex) const { return fDonaComentaris(Strings.at(parIndex)); }
    static int fDonaElaboracio(const QString& parClau);
    static int fDonaPrimersSegons(const QString& parClau);
    static QString fDonaCodi(const QString& parClau);
    static QString fDonaDescripcio(const QString& parClau);
    static QString fDonaComentaris(const QString& parClau);

private:
    // Upper-case key to its first index, rebuilt on demand after a key changed.
    mutable QHash<QString, int> fIndex;
    mutable bool fIndexAlDia = false;
};

// One line as the kitchen reads it (a grid row or a stored line).
struct tVQLiniaElaboracio {
    QString Codi;
    QString Descripcio;
    Money Quantitat;
    int Seccio = 0;
};

// The kitchen difference of one park or one table release.
class tVQElaboracio {
public:
    tDadesComparacio DadesComparacioR;  // lines in the grid now
    tDadesComparacio DadesComparacioC;  // lines stored at the previous park
    tDadesComparacio DadesComparacioD;  // differences
    int fTaulaInicial = 0;

    // The kitchen printers each area 0..6 selects (bit 0 printer 1, bit 1 printer 2, bit 2 printer 3).
    static bool AreaAImpressora(int parElaboracio, int parImpressora);
    // Whether kitchen tickets apply now: the restaurant product and a user with a kitchen printer.
    static bool Actiu();

    void CalculaElaboracions(tVQTPC_Dades& parModel);
    // Computes the differences and hands one ticket per kitchen printer to OnImprimirElaboracio.
    // Answers the names of the printers whose ticket could not be printed.
    QStringList ImprimeixResultatCalculsElaboracions(tVQTPC_Dades& parModel);
    // Create, compute, print, free: the whole run for a released table (its grid emptied first).
    static QStringList ProcessaElaboracions(tVQTPC_Dades& parModel);

    static void OmpleDadesComparacio(const QList<tVQLiniaElaboracio>& parLinies, const tVQTPC_Dades& parModel,
                                     tDadesComparacio& parDades);
    void CalculaDiferencies();
    // The lines text of one printer: key, U+0001, quantity, U+0002 per entry of its areas.
    QString TextLiniesImpressora(int parImpressora) const;
    // The options of one printer's ticket; empty when it has nothing to print.
    tZ72Opcions OpcionsImpressora(int parImpressora, tVQTPC_Dades& parModel) const;
    // Prints one printer's ticket; false when it had something and it could not be printed.
    bool ImprimeixElaboracioImpressora(int parImpressora, tVQTPC_Dades& parModel);

    static QList<tVQLiniaElaboracio> LiniesReixa(const tVQTPC_Dades& parModel);
    static QList<tVQLiniaElaboracio> LiniesGuardades(const tVQTPC_Dades& parModel);
    static int ElaboracioSeccio(const tVQTPC_Dades& parModel, int parSeccio);

    // Prints one kitchen ticket from its options; set by the point-of-sale printing library. False
    // (the failure already reported with the printer's name) when the ticket could not be printed.
    static inline std::function<bool(tZ72Opcions&)> OnImprimirElaboracio;
};
