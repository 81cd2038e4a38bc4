#pragma once
// The VAT book of issued invoices without widgets: its mode and format, its statement (issued
// invoices, reverse-charge purchases, intra-community acquisitions; under the cash-basis scheme
// also the collections of the invoices), and the record loader that turns each query row into
// one pipe row per VAT band and surcharge while it feeds the VAT-book variables. The series answer
// reaches the statement only as a quoted literal.
#include "KD.Informes.Fiscalitat.Comu.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QVariantMap>
#include <memory>

class tZ72DadesDeThread;

// What the loader needs of the company: the special-departments band and its switches.
struct tKDDVIVEmpresa {
    bool Banda3Especial = false;   // band 3 is the special-departments band
    Money TipusIva3, TipusRe3;     // band 3's VAT and surcharge rates
    bool EmbalatgeTransport = false;
    bool SuplidsIrpf = false;
    QString DepEmb, DepTra, DepSup;  // the settings I_DEP_EMB, I_DEP_TRA, I_DEP_SUP
    static tKDDVIVEmpresa DeLEmpresa(tZ72DadesDeThread* parThread);
};

// One pipe row: what the format prints, and what the row adds to the VAT-book variables.
struct tKDDVIVFila {
    QString Serie;
    int Parte = 1;
    QString Periodo;
    bool AmbDocument = false;  // the first row of its query row: document data filled
    qint64 NumFac = 0;
    QString Pago;
    QDate Data;
    qint64 Client = 0;
    QString Nom, Nif, Iban;
    bool Cobrament = false;
    Money Base;       // printed base (0 on a surcharge row)
    QString Letra;    // printed letter (surcharge rows only)
    Money Iva, Cuota;
    // Accumulated: kind, surcharge marker, letter and base.
    QString Tipus, Marca, LletraAcum;
    Money BaseAcum;
};

// The state of one VAT book run: the VAT-book variables, the rows of the query and the pipe table.
class tKDDVIVVariables : public tTKDDVariables {
public:
    bool HayIvaCaja = false;
    bool SumarTrimestres = false;
    tKDDVIVEmpresa Empresa;
    QList<QVariantMap> Files;  // the query's rows, column names in upper case
    int Seguent = 0;           // the next query row to load
    std::unique_ptr<LocalConnection> Connexio;
    MemoryTable* Pipe = nullptr;
};

class tKDDVIV_B {
public:
    // Cash-basis mode: a series other than "V", fiscal year 2014 or later, and I_IVA_CAJA "S".
    static bool HayIvaCaja(const QString& parSerie, tZ72DadesDeThread* parThread);
    static QString NomFormat(bool parHayIvaCaja) { return parHayIvaCaja ? QStringLiteral("KDDVIV02") : QStringLiteral("KDDVIV01"); }
    // The proposed last date for a series: the working date for "V" or none, else the date of the
    // series' last sales invoice (the working date when it has none).
    static QDate DataFinalProposada(const QString& parSerie, tZ72DadesDeThread* parThread);
    // The defaults of the dates: 1 January of the fiscal year and the working date.
    static QDate DataInicialPredefinida(tZ72DadesDeThread* parThread);
    static QDate DataFinalPredefinida();
    // The answers' dates, their defaults for missing answers; false with the reason for a date that
    // cannot be read or a first date after the last.
    static bool Dates(const tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread, QDate& parInicial, QDate& parFinal,
                      QString* parMissatge = nullptr);
    // The whole statement; parIvaGeneral is the general rate with "." as decimal point.
    static QString SQL(const QString& parSerie, const QDate& parInicial, const QDate& parFinal, const QString& parIvaGeneral,
                       bool parHayIvaCaja);
    // The pipe rows of one query row (columns as the statement names them, in upper case).
    static QList<tKDDVIVFila> FilesDeFactura(const QVariantMap& parFila, const tKDDVIVEmpresa& parEmpresa,
                                             bool parSumarTrimestres, bool parHayIvaCaja);
    // Adds a row's figures to the variables.
    static void Acumula(tTKDDVariables& parVariables, const tKDDVIVFila& parFila);
    // The definition's preparation of a report: variables, functions, statement and loader; false
    // (nothing prints) for answers that cannot be used.
    static bool Previ(tLLComponent& parComponent);
    // The record loader of the report.
    static void CarregaRegistres(tLLInforme& parInforme, MemoryTable*& parTaulaPIPE, tLLSalta parMoviment);
    // The title of the period total for a value of "Periodo", in the report language given.
    static QString TituloTotalIVAPeriodo(const QString& parPeriodo, int parIdioma);
};
