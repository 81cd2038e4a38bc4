#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <QString>
#include <QVariantMap>

class tZ72DadesDeThread;
class tZ72Descripcio;
class tZ72Edit;
class tZ72Label;
struct tZ72ExpressioUsuari;
namespace dal {
class Connection;
class Query;
}

// The steps of a global change: set one field of every matching record of a table to the value
// of an expression. The value, the typed condition and the grid's filter are read by the
// program's expression grammar (LlegeixExpressioUsuari: this table's fields, literals bound as
// parameters, no other table or function outside its list); what it refuses never reaches the
// database, and the rest is checked by the database before anything changes.
class tZ72CanviGlobal_B {
public:
    // parFiltre: the grid's own conditions (may be empty). A context of nullptr means the main
    // thread's.
    tZ72CanviGlobal_B(const QString& parNomTaula, const QString& parNomCamp, const QString& parFiltre,
                      tZ72DadesDeThread* parDadesDeThread = nullptr);

    bool TaulaConeguda() const { return fNumTaula >= 0; }
    // Whether the field may be changed (it is in the table with full access).
    bool CampModificable() const;
    // "Title (FIELD)" when the field is in the table's definition, else the field name.
    QString DescripcioCamp() const;

    // The value expression as sent, its literals kept as parameters: nullable fields wrapped in
    // COALESCE, 'dd/mm/yy' dates as dates. Empty when refused (ProvaExpressio then says why).
    QString ExpressioValor(const QString& parValor);
    // The WHERE clause: the article 0 guard on KDART, the typed condition, the grid's
    // conditions and the field's own rules ("&" in the validation rule stands for the value
    // expression); empty when there is none. A refused condition makes Compta and Executa fail
    // with the word refused.
    QString Condicio(const QString& parCondicions, const QString& parExpressioValor);

    // The dry run: the update on no record, rolled back. False (with ErrorText) when the
    // expression is not a single expression or the database refuses it.
    bool ProvaExpressio(const QString& parExpressioValor);
    // How many records the condition selects; false (with ErrorText) on a refused condition.
    bool Compta(const QString& parCondicio, qint64& parNum);
    // Runs the update in one transaction and commits; false (with ErrorText) when anything
    // failed, and then nothing is changed. parFiles gets the records changed.
    bool Executa(const QString& parExpressioValor, const QString& parCondicio, qint64& parFiles);

    QString ErrorText;
    // The connection of the table's database; nullptr when unknown.
    dal::Connection* Connexio() const;

private:
    tZ72ExpressioUsuari Llegeix(const QString& parText, const QString& parPrefix, bool parAmbCoalesce) const;
    bool LligaParametres(dal::Query& parQuery) const;

    tZ72DadesDeThread* fDadesDeThread = nullptr;
    QString fNomTaula;
    QString fNomCamp;
    QString fFiltre;
    int fNumTaula = -1;
    int fNumCamp = -1;
    QVariantMap fParametres;    // the literals of the value ("V…"), condition ("C…") and filter ("G…")
    QString fValorRefusat;      // why the last value expression was refused
    QString fCondicioRefusada;  // why the last condition was refused
};

// The global change dialog. Options: "taula", "camp", "filtre", "captionfinestra",
// "iconofinestra". Closes with OK after an update that succeeded, or at once when both
// expressions are empty; a failed update is reported and the dialog stays open.
class TZ72CanviGlobal : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72CanviGlobal(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72CanviGlobal() override;

    tZ72Label* Lcampo = nullptr;
    tZ72Descripcio* Campo = nullptr;
    tZ72Label* LValor = nullptr;
    tZ72Label* LCondiciones = nullptr;
    tZ72Edit* EValor = nullptr;
    tZ72Edit* ECondiciones = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoF3Click();
    void BotoINTClick();

    QString NomTaula() const { return fNomTaula; }
    QString NomCamp() const { return fNomCamp; }
    QString Filtre() const { return fFiltre; }

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString fNomTaula;
    QString fNomCamp;
    QString fFiltre;
    tZ72CanviGlobal_B* fB = nullptr;
};
