#pragma once
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Driver.h"
#include "Z72.Core.DriverTypes.h"
#include "Z72.Core.Empreses.h"
#include "Z72.Core.IdentitatPrograma.h"
#include "Z72.Util.CompanySettings.h"
#include "Z72.Util.Opcions.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace dal {
class Connection;
}

// The database context of one thread: server and engine, user, open company and fiscal year,
// its own connections, its engine driver and its copy of the table dictionary. The connections
// belong to the thread that uses the context (the data layer refuses any other thread); a
// worker thread makes its own context and copies the main one's identity into it
// (CopiaIdentitat). It keeps one cached copy of the company settings row (ValorINI) and of the
// logged-in user's row (ValorUSU), looked up by upper-case column name.
class tZ72DadesDeThread : public CompanySettings {
public:
    explicit tZ72DadesDeThread(const tZ72IdentitatPrograma& parIdentitat = tZ72IdentitatPrograma());
    virtual ~tZ72DadesDeThread();
    tZ72DadesDeThread(const tZ72DadesDeThread&) = delete;
    tZ72DadesDeThread& operator=(const tZ72DadesDeThread&) = delete;

    // Rebuilds the table dictionary for a program name (blank: this product's). Without
    // parReduirCampsExtra the tables that may have user fields get them from the server.
    virtual void InicialitzaDefinicioTaules(const QString& parPrograma, bool parReduirCampsExtra);
    // Appends to the table's field list the server table's columns beyond its NumCampsNoExtra
    // (parEngine: 0 Firebird, 1 MySQL). Nothing when the table's connection is closed; raises
    // "BD no implementada" for a table outside the company and common databases and "Tipo campo
    // no permitido como campo extra" for a column kind the dictionary cannot hold.
    void AfegeixDefinicioCampsExtra(int parEngine, tZ72DefTaula& parDefTaula);
    // Reloads the company settings cache from the settings table (module code + "INI"); nothing
    // when the company connection is closed or the table is not in the dictionary.
    virtual void RefrescaValorsTaulaINI();
    // Reads the user's row of USUARIOS into the user cache; false when the common connection is
    // closed (the cache is then empty).
    bool fOmpleValorsTaulaUSU(const QString& parUsuari);
    // A company setting by column name (any case); Null (VariantNull) when the settings table is
    // not in the dictionary or the column is unknown. A memo column is read on first use.
    QVariant ValorINI(const QString& parCamp) const override;
    // A column of the user's row as read at login; Null (VariantNull) when unknown.
    QVariant ValorUSU(const QString& parCamp) const;
    // Name of the company settings table: Programa2Forcat or the module code, + "INI".
    QString NomTaulaINI() const;
    // Index of a table in the dictionary (any case), -1 when absent.
    int QuinaTaulaEs(const QString& parNomTaula) const;
    // The context's connection for a dictionary table by its database kind; nullptr for a
    // temporary table or an index out of range.
    dal::Connection* QuinaConnexioEs(int parNumTaula);
    // The SQL literal of a value for the context's engine.
    QString DonaValorConstantCamp(const QVariant& parValor);
    // Default values of a new USUARIOS row: the logged-in user's U_DISCEMP and U_DISCDUP.
    void CalculaCampsPerDefecteUSUARIOS(const tZ72DefTaula& parTaula, tZ72Opcions& parOpcions) const;

    // Company databases.
    bool ObraBDEmpresa(const QString& parExercici, const QString& parNumEmpresa);
    // A company database that the last ObraBDEmpresa (or DiagnosticaBDEmpresa) found but could not use (it does
    // not open as a database, or lacks tables the dictionary expects): the message for the person, with
    // its place, the reason and the way out; empty when none. Such a company is left closed.
    const QString& TextBDEmpresaDanyada() const { return fTextBDEmpresaDanyada; }
    // The company of TextBDEmpresaDanyada is only in use by another program that cannot share it.
    bool BDEmpresaEnUs() const { return fBDEmpresaEnUs; }
    // Opens the company on a connection of its own only to tell whether it is unusable; the message as
    // TextBDEmpresaDanyada (empty: it opens, or it is missing or out of reach).
    QString DiagnosticaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa);
    void TancaBDEmpresa();
    tZ72ComparacioVerDats ComparaVerDat(dal::Connection& parBDaVerificar);
    tZ72VerDades_ResultatTransformacio TransformaDadesAVersioActualSiCal(dal::Connection& parConnexio,
                                                                        const QString& parIPServidor,
                                                                        const QString& parExercici,
                                                                        const QString& parNumEmpresa,
                                                                        bool parPotMostrarMissatges);
    void MostraMissatgesErrorTransformacio(tZ72VerDades_ResultatTransformacio parResultatTransformacio);
    // The upgrade's second pass: when the settings row carries its mark (I_VERPAS2 "*", left by an
    // upgrade, a restored copy or a company moved to another name), the procedures and triggers of
    // every company table of the module are made again and the mark cleared. True when there was
    // no mark or the pass ended; a failure keeps the mark for the next opening.
    bool RefaProcessosPendents(dal::Connection& parConnexio);
    bool CreaTaula(dal::Connection& parConnexio, const tZ72DefTaula& vDefTaula,
                   tZ72DriverElementDefs parElementsAIncloure);
    bool fCreaBDEmpresaSenseTaules(const QString& parPrograma2, const QString& parExercici,
                                   const QString& parNumEmpresa, dal::Connection& parConnexio);
    bool CreaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa, bool parSenseOmplirTaules,
                       tZ72DriverElementDefs parElementsAIncloure);
    bool EsborraBDEmpresa(const QString& parPrograma2, const QString& parExercici, const QString& parNumEmpresa);
    int RenombraBDEmpresa(const QString& parPrograma2, const QString& parExercici, const QString& parNumEmpresa,
                          const QString& parNouPrograma2, const QString& parNouNumEmpresa);
    bool EsborraDUP(const QString& parRutaDup);
    bool CreaCarpeta(const QString& parRutaCarpeta);
    bool CreaCarpetaDades();

    // Copies what a worker needs of another context: server address, engine, user code and
    // name, fiscal year, company number and name, data drive letter and working date.
    // Call it on the thread that owns parOrigen, before the worker starts.
    void CopiaIdentitat(const tZ72DadesDeThread& parOrigen);

    const tZ72IdentitatPrograma& Identitat() const { return fIdentitat; }
    // The global state keeps the product identity of the main context here.
    tZ72IdentitatPrograma& Identitat() { return fIdentitat; }

    // The driver of Engine, made again when the engine changed; nullptr when the engine has
    // none (MySQL until its driver exists).
    tZ72BD_Driver* DonaDriver();

    // Properties.
    QString LUsuari() const { return fLUsuari; }
    void SetLUsuari(const QString& valor) { fLUsuari = valor; }
    QString NomUsuari() const { return fNomUsuari; }
    void SetNomUsuari(const QString& valor) { fNomUsuari = valor; }
    bool EsSupervisorReal() const { return fEsSupervisorReal; }
    void SetEsSupervisorReal(bool valor) { fEsSupervisorReal = valor; }
    QString NumEmpresa() const { return fNumEmpresa; }
    void SetNumEmpresa(const QString& valor);
    QString NomEmpresa() const { return fNomEmpresa; }
    void SetNomEmpresa(const QString& valor) { fNomEmpresa = valor; }
    QString Exercici() const { return fExercici; }
    void SetExercici(const QString& valor);
    QDateTime DataUsuari() const { return fDataUsuari; }
    void SetDataUsuari(const QDateTime& valor) { fDataUsuari = valor; }
    // Drive letter of company databases on a Firebird server: the first character when it is
    // an upper-case letter A-Z, else "C" (an empty text and "d" both give "C").
    QString DiscEmpresesFireBird() const;
    void SetDiscEmpresesFireBird(const QString& valor);
    // Drive letter of duplicates: the user's U_DISCDUP (read from USUARIOS of the open common
    // database) by the same rule; "C" when it cannot be read.
    QString DiscDuplicatsFireBird();

    // Module code that names the company settings table instead of the product's; empty.
    QString Programa2Forcat;
    // Server address: server, char 1, user, char 1, stored password. Empty: the embedded engine
    // on the files under the install root.
    QString IPServidor;
    tZ72Engine Engine = te_FireBird;
    // The thread's table dictionary.
    tZ72DefTaules Taules;
    // Company number of the maker's accounting database; kept equal to NumEmpresa.
    QString NumEmpresaComptabilitzacioPredefinida;

    // Connections, owned by the context.
    dal::Connection& ConnexioEmpresa() { return *fConnexioEmpresa; }
    dal::Connection& GetConnexioEmpresa() { return *fConnexioEmpresa; }
    dal::Connection& ConnexioEmpresaAnterior() { return *fConnexioEmpresaAnterior; }
    dal::Connection& ConnexioComu() { return *fConnexioComu; }
    // The common database holding the report lists ("KD" for the products VQ and PW, else the
    // product's own); nullptr until the first ObraBDComu.
    dal::Connection* ConnexioComuLlistats() { return fConnexioComuLlistats; }
    dal::Connection& ConnexioTextesiAnnexes() { return *fConnexioTextesiAnnexes; }
    dal::Connection& ConnexioCorrespondencia() { return *fConnexioCorrespondencia; }
    dal::Connection& ConnexioDRAVIK() { return *fConnexioDRAVIK; }

    // Whether the server accepts the login; opens only, never creates a database.
    tZ72DriverResultatTestConnexio TestConnexioServidor();
    // Opens the product's common database (and, for VQ and PW, the report lists' one of KD),
    // creating them when missing. False means precisely that the server refused the login;
    // an unreachable server answers true with the connection closed.
    bool ObraBDComu();
    void TancaBDComu();
    // A common database that the last ObraBDComu found but could not use (not a database, or
    // without tables the dictionary expects): where it is and why; empty when none.
    const QString& BDComuDanyada() const { return fBDComuDanyada; }
    const QString& BDComuDanyadaMotiu() const { return fBDComuDanyadaMotiu; }
    // That database is sound but held by another program that cannot share it: in use, never to be
    // put out of the way or made again.
    bool BDComuEnUs() const { return fBDComuEnUs; }
    // Puts that database out of the way (kept under parNomApartat when it is a file) so that the
    // next ObraBDComu creates a new one; false with the reason in parError.
    bool ApartaBDComuDanyada(QString& parNomApartat, QString& parError);

private:
    // Checks a company just opened on parConnexio (or that failed to open): false, with the message in
    // fTextBDEmpresaDanyada and the connection closed, when it is unusable. parAmbTaules: its tables are
    // checked too.
    bool ComprovaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa, dal::Connection& parConnexio,
                           bool parAmbTaules);

public:
    // Why the driver's last operation failed (empty when none or no driver).
    QString DarrerErrorDriver();
    // Opens another program's common database on a connection, without creating it.
    bool ObraBDComuDeterminada(const QString& parPrograma2, dal::Connection& parConnexioComu);
    // A new connection to the installation database of this product; nullptr when it failed.
    std::unique_ptr<dal::Connection> ObraBDInstalador();
    // Opens the framework's texts-and-attachments database and gives it its version table INI
    // when it has none.
    bool ObraBDTextesiAnnexes();
    void TancaBDTextesiAnnexes();
    bool ObraBDCorrespondencia();
    void TancaBDCorrespondencia();
    // Opens any program's company database on a connection; the year is read as a number.
    bool ObraBDEmpresaDeterminada(const QString& parPrograma2, const QString& parExercici,
                                  const QString& parNumEmpresa, dal::Connection& parConnexio);
    // Opens the accounting database of NumEmpresaComptabilitzacioPredefinida once per company number.
    void ObraBDDRAVIKSiCal();
    void TancaBDDRAVIK();
    // Commits the connection's open transaction and starts one that waits for locked rows and
    // reads committed data only.
    bool StartTransactionWait(dal::Connection& parConnexio);

    // Lists in the driver's formats; an empty module code means the product's module. Errors of
    // the server's file listing reach the caller as Exception.
    QStringList DonaLlistaExercicis(const QString& parPrograma2, const QString& parFiltreEmpresa);
    QStringList DonaLlistaEmpreses(const QString& parPrograma2, const QString& parFiltreExercici);
    void DonaInfoEmpreses(QStringList& parLlistaEmpreses, const QString& parPrograma2);
    // Duplicates under the drive letter given (empty: DiscDuplicatsFireBird).
    QStringList DonaLlistaDuplicats(const QString& parDiscDuplicats);
    // The same after opening the common database.
    QStringList DonaLlistaExercicisBDComu(const QString& parPrograma2);
    QStringList DonaCopiaLlistaEmpreses(const QString& parPrograma2, const QString& parExercici);
    QStringList DonaLlistaDuplicatsBDComu(const QString& parDisc);
    // The entries of parLlista that end in char 1 (company entries), completed by DonaInfoEmpreses.
    QStringList DonaInfoEmpresesLlista(const QStringList& parLlista, const QString& parPrograma2);

    // Makes the open company current: year, number and name (I_EMPRESA of the settings table)
    // when the company connection is open, all empty when not; rebuilds the dictionary.
    void EstableixEmpresaActual(const QString& parExercici, const QString& parNumEmpresa);

    // The module code of one of the maker's product names ("QUORVA" -> "VQ"); empty when unknown.
    static QString DonaCodiPrograma(const QString& parNomPrograma);

private:
    tZ72VerDades_ResultatTransformacio VerificaVersioDades(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                           const QString& parIPServidor, const QString& parExercici,
                                                           const QString& parNumEmpresa);
    static void EnviaMissatgeVersio(int parIdText);
    void ObraEmpresaAnterior(const QString& parExercici, const QString& parNumEmpresa, bool parComparaVersio);
    bool HiHaServidorExercicIEmpresa(const QString& parExercici, const QString& parNumEmpresa) const;

    tZ72BD_Driver& DriverObligat();
    QString Modul(const QString& parPrograma2) const;
    static void Tanca(dal::Connection& parConnexio);

    tZ72IdentitatPrograma fIdentitat;
    QString fLUsuari;
    QString fNomUsuari;
    bool fEsSupervisorReal = false;
    QString fDiscEmpresesFireBird = QStringLiteral("C");
    QString fNumEmpresa;
    QString fNomEmpresa;
    QString fExercici;
    QDateTime fDataUsuari;
    std::unique_ptr<tZ72BD_Driver> fDriverEngine;
    std::unique_ptr<dal::Connection> fConnexioEmpresa;
    std::unique_ptr<dal::Connection> fConnexioEmpresaAnterior;
    std::unique_ptr<dal::Connection> fConnexioComu;
    std::unique_ptr<dal::Connection> fConnexioComuLlistatsPropia;
    dal::Connection* fConnexioComuLlistats = nullptr;
    std::unique_ptr<dal::Connection> fConnexioTextesiAnnexes;
    std::unique_ptr<dal::Connection> fConnexioCorrespondencia;
    std::unique_ptr<dal::Connection> fConnexioDRAVIK;
    QString fConnexioDRAVIKIntentada_Empresa;
    QString fBDComuDanyada;
    QString fBDComuDanyadaMotiu;
    QString fTextBDEmpresaDanyada;
    bool fBDComuEnUs = false;
    bool fBDEmpresaEnUs = false;
    // Settings and user caches by upper-case column name (mutable: ValorINI fills a memo on
    // first use).
    mutable QHash<QString, QVariant> fValorsTaulaINI;
    QHash<QString, QVariant> fValorsTaulaUSU;
};
