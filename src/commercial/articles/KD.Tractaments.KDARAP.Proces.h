#pragma once
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QVariantMap>

class tZ72DadesDeThread;

// Bulk price update: every price from the formulas of its section, one price column of the
// articles that meet a condition, or the special prices of suppliers, customers or customer
// groups. Typed values and conditions are read by the user-expression grammar (columns of the
// offered tables only, literals bound) and never reach the engine as typed. One update runs in
// one transaction, statement by statement: the first statement the engine refuses rolls the
// whole update back and the result names it.

// What "Campo" chooses (the value as answered).
enum tKDCampActualitzacioPreus : int {
    capTotsPreus = 0,
    capPreuCompra = 1,
    capPreuVenda1 = 2,
    capPreuVenda2 = 3,
    capPreuVenda3 = 4,
    capPreusEspecialsProveidors = 5,
    capPreusEspecialsClients = 6,
    capPreusEspecialsGrups = 7,
};

// Whether the text is a signed percentage: blanks removed, "+" or "-" first, "%" last, digits with
// at most one decimal separator ("." or ",") between. "+10%", "-2.5%" are; "10%", "+1,2,3%" not.
bool EsPercentatge(const QString& parText);
// The signed amount of a percentage text ("-2.5%" gives -2.5).
Money DonaValorPercentatge(const QString& parText);
// The "Campo" values offered for a product and the special-prices setting ("0$1$2$3$4$5$6"...).
QString ValorsCampActualitzacioPreus(const QString& parPrograma, bool parPreusEspecials);

// A value or condition read for one choice of "Campo".
struct tKDExpressioPreus {
    bool Ok = false;
    bool Buida = false;         // nothing typed: nothing to update / no condition
    bool Percentatge = false;   // a value that is a percentage (then SQL is empty)
    Money ValorPercentatge;
    QString SQL;                // the expression for the engine, literals as parameters
    QVariantMap Parametres;
    QString ColumnaDesti;       // special prices: Q_PRECIO or Q_DTO
    QString Error;              // when refused: why, naming the word
};

// Reads a value (parTipus 0) or a condition (parTipus 1) typed for the choice parCamp, written for
// the statement that will run it; checked against the engine too (a value must give a number, a
// condition a truth value). An empty text is accepted (Buida).
tKDExpressioPreus LlegeixExpressioPreus(tZ72DadesDeThread* parThread, int parTipus, int parCamp, const QString& parText);
// Whether the value or condition would be accepted; parMotiu says why not.
bool ValidaFormulaCondicio(tZ72DadesDeThread* parThread, int parTipus, int parCamp, const QString& parText,
                           QString* parMotiu = nullptr);

// How an update went.
struct tKDResultatPreus {
    bool Ok = false;
    int Sentencies = 0;   // statements run
    qint64 Files = 0;     // rows changed, added over the statements
    QString Error;        // which section or statement failed, and the engine's reason
};

// The worker of the update, holding a copy of the answers ("Campo", "Valor", "Condicio").
class tKDARAPProces {
public:
    tKDARAPProces(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes);

    // Every price of every article (code not "0") of each section with formulas, from them.
    tKDResultatPreus fRutinaCallBackTotsPreus();
    // One price column of the articles meeting the condition.
    tKDResultatPreus fRutinaCallBackUnPreu();
    // Special prices of the chosen rows meeting the condition.
    tKDResultatPreus fRutinaCallBackPreuEspecial();
    // The routine of the choice.
    tKDResultatPreus Executa();

private:
    tZ72DadesDeThread* fThread;
    tZ72Opcions fRespostes;
};
