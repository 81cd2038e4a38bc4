#pragma once
// The receiver of a transfer file: it reads the file, checks each entry and posts every accepted
// one into the accounting company's database as one parameterised script in a transaction of its
// own: document numbers, the replacement of an earlier posting, entry lines, header records and
// attachments, remittance entries, sub-accounts and due dates.
#include "Z72.Core.Data.h"
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// What one reception did.
struct tZ72ResultatComptabilitzacio : tZ72ResultatRecepcio {
    int Comptabilitzats = 0;
    // Entry numbers (L_NUMERO) of the file with every entry posted, and with one refused or failed.
    QSet<int> NumerosComptabilitzats, NumerosFallits;
    // The database's reasons for the entries whose script failed, in order.
    QStringList ErrorsScript;
};

// An amount as the database gives it.
Money MonedaDe(const QVariant& parValor);

class TZ72CNCNF {
public:
    // parConnexio: the accounting company's database; parDataUsuari and parUsuari: the receiving
    // user's working date and code.
    TZ72CNCNF(dal::Connection& parConnexio, const QDate& parDataUsuari, const QString& parUsuari);

    // The driver: reads, checks and posts the whole file. parCancel is asked once per entry.
    tZ72ResultatComptabilitzacio ProcessaFitxer(const QString& parExercici, const QString& parFitxer,
                                                const std::function<bool(int percent)>& parCancel = {},
                                                QChar parSeparador = SeparadorDecimalComptabilitatPerDefecte);

    // Posts the line in Apunt: adds its statements to the entry's script.
    void ComptabilitzaApunt(bool parPrimeraLinia, QString& parNumDocument, int& parComptador, bool parRemesaAnterior);
    // Runs the entry's script in a transaction of its own; false (nothing kept) when it fails.
    bool ExecutaScript();
    QString CalculaNumDocument(const QString& parTipus, const QString& parNumero);
    bool SubstitueixDocumentAnterior(const QString& parTipus, const QString& parNumDoc, const QDate& parData, qint64 parSctaBanc,
                                     const QString& parFormaPagament, const QString& parRemesa, const QDate& parDataAbonament,
                                     const Money& parImport, const QString& parDescripcio);
    static QString DonaSubnumeroRebut(const QString& parDescripcio);
    // The expression that gives the receipt sub-number of the stored A_DESCRIP.
    static QString ExpressioSubnumero(bool parFirebird);
    QString NomParametre(const QString& parBase) const;
    void BuidaScript();
    void CarregaLlistaSubcomptes();
    bool HiHaCampMATRIX() const;

    // Sub-accounts.
    void CreaSubcomptes();
    void ActualitzaSubcompte(qint64 parSubcompte, const QString& parNom, const QString& parPersona, const QString& parDomicili,
                             const QString& parLocalitat, const QString& parCodiPais, const QString& parPais, const QString& parTelefon,
                             const QString& parFax, const QString& parEMail, const QString& parNomFiscal, const QString& parNif,
                             const QString& parComentari, const QString& parRefCat, const QString& parCodMun, const QString& parSii,
                             const QString& parProIvaCaixa, int parIdioma);

    // Due dates.
    void EsborraVenciments(const QString& parTipus, const QString& parNumDoc, qint64 parSctaBanc, const QString& parFormaPagament);
    void GeneraVenciments(qint64 parSubcompte, const QString& parNumDoc, const QDate& parData, qint64 parSctaBanc,
                          const QString& parFormaPagament, int parDiaA, int parDiaB, const QDate& parIniVac, const QDate& parFiVac,
                          const QString& parDescripcio, const Money& parImport, const QString& parTipus, const QString& parUsuari);
    static QDate DataFacturaDeDescripcio(const QString& parDescripcio, const QDate& parData);

    // Remittances.
    void AssignaAssentamentRemesa(const QString& parTipus, qint64 parSubcompte, const QDate& parDataAbonament,
                                  const QString& parRemesa, const QString& parProveidor, bool parSerieN);
    void InsereixLiniaRemesa(int parLinia);
    bool AcumulaLiniaRemesa(int parComptador, const QString& parDescripcio, const QDate& parDataAbonament, const QString& parClauIva,
                            const Money& parTipusIva, qint64 parSubcompte, const QString& parCostat, const Money& parImport,
                            const QString& parUsuari);
    void AfegeixRefRemesa(const QString& parNumDocRemesa);

    TVerFitxer FITXVerssio = tfver12;
    TApunt Apunt;
    QStringList vSqlScript;
    tZ72Opcions vParamsScript;
    QStringList LlistaCampsEXTRA, LlistaCampsEXTRA_Existents, LlistaSubcomptes, LlistaAssentamentsRemesa;
    QString NumDocRemesa;
    bool ExisteixMemoOBSERVACIO_JXSBC = false, ExisteixMemoOBSERVACIO_JXASC = false;
    QDate IniciExercici;  // I_INI_EJER of the accounting company
    int MidaDescripcio = 25;  // the characters of A_DESCRIP in the accounting company
    // Tries of a script whose new document number met a duplicate key.
    int IntentsDuplicat = 5;
    // Called before each entry's script runs (tests make a concurrent reception here).
    std::function<void()> OnAbansScript;

private:
    // One line of a remittance entry made in this run: its sub-account and side once filled.
    struct tLiniaRemesa {
        qint64 Subcompte = 0;
        QString Costat;
    };
    struct tEstat {
        QStringList Subcomptes, Remeses;
        QString NumDocRemesa;
        QHash<QString, QList<tLiniaRemesa>> LiniesRemesa;
    };
    tEstat Estat() const;
    void Restaura(const tEstat& parEstat);
    qint64 Numero(const QString& parNumDoc) const;
    int PosicioSubcompte(const QString& parNumero) const;

    dal::Connection& fConnexio;
    bool fFirebird;
    QDate fDataUsuari;
    QString fUsuari;
    QHash<QString, QList<tLiniaRemesa>> fLiniesRemesa;  // remittance document → its lines
    dal::DbError fUltimError;
    bool fNumeroNou = false;  // the entry's document number was taken as MAX + 1
    bool fDuplicat = false;   // such a number was found taken when its script was about to run
    QList<QPair<QString, QString>> fNumerosNous;  // kind letter and number taken as MAX + 1
};

// Builds one statement of the receiver's script: every parameter gets the statement's own name
// ("p" + base name + the statement's index).
class tZ72Sentencia {
public:
    explicit tZ72Sentencia(TZ72CNCNF& parReceptor) : fR(parReceptor), fIndex(int(parReceptor.vSqlScript.size())) {}
    QString operator()(const QString& parBase, const QVariant& parValor)
    {
        const QString nom = QStringLiteral("p") + parBase + QString::number(fIndex);
        QVariant v = parValor;
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
        fR.vParamsScript.fOpcions.append({nom, v});
        return u':' + nom;
    }
    void Afegeix(const QString& parText) { fR.vSqlScript << parText; }

private:
    TZ72CNCNF& fR;
    int fIndex;
};
