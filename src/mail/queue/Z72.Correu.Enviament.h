#pragma once
// Composing a mailing without a window: the recipient tables and their columns, the selection of
// a serial mailing (a typed condition checked to be one expression and run read-only), the count
// of the recipients, the saved groups of CORRESPGES, and the queuing of one composed message as
// one SPOOLER row per recipient, each with its own merged copy (CreaEnviamentSpooler).
#include "Llistats.Motor.Definicions.h"
#include "Z72.Correu.Adjunts.h"
#include "Z72.Correu.SMTP.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class tZ72DadesDeThread;
class tZ72DocumentRTF;
namespace dal {
class Connection;
enum class Engine;
}  // namespace dal


// What a sending carries: every kind other than teaNormal fixes the subject marker.
enum tZ72TipusEnviamentAdjunts {
    teaNormal,
    teaCopiaSeguretat,
    teaCopiaSeguretat_Imatges,
    teaCopiaSeguretat_Textos,
    teaCopiaSeguretat_Informes,
    teaCopiaSeguretat_Terminals,
    teaComunicacions,
    teaComptabilitzacio,
};

// The columns of a recipient table (empty where the table has none).
struct tZ72CampsDestinatari {
    QString Clau, Nom, Persona, EMail, Fax, Domicili, Localitat, Pais, Idioma;
    bool Valid() const { return !Clau.isEmpty(); }
};
tZ72CampsDestinatari DonaCampsDestinatari(const QString& parTaula);

// The addresses of a free text ("Name: a@x.es; b@y.es.") joined by ";".
QString ExtreuAdrecesEMail(const QString& parText);
// The text without the characters * + / : < > ? \ |.
QString NetejaNomAdjunt(const QString& parText);

// A column that must never reach a message: passwords, hashes, encrypted settings, tokens.
bool EsCampSecretCorrespondencia(const QString& parNom, const QVariant& parValor = QVariant());

// Whether a typed condition is one SQL expression: no ";", no comment, no second statement,
// balanced parentheses and quotes. parMotiu says why not.
bool ComprovaCondicioEnviament(const QString& parCondicio, QString* parMotiu = nullptr);

// Which recipients a serial letter goes to.
enum tZ72SeleccioDestinataris { sdTots = 0, sdSenseEMail = 1 };

// The selection of a serial mailing over the e-mail column E and the address column A (names
// checked as plain column names; empty with parError on a bad name).
QString DonaSeleccioSerie(bool parSQLiteLocal, tZ72CorrespondenciaTipusEnviament parTipus,
                          tZ72SeleccioDestinataris parSeleccio, const QString& parCampEMail,
                          const QString& parCampAdreca, QString* parError = nullptr);
// The recipients query: the source (a table or a query with "[condicionswhere]") with the
// selection and, when typed, the condition (dates converted). Empty with parError when the
// condition is refused.
QString DonaSQLSerie(const QString& parOrigen, const QString& parSeleccio, const QString& parCondicio,
                     QString* parError = nullptr);
// The recipients of a serial mailing's kind (the items of the recipient list): 1 the sales agents,
// 2 the sales invoices with their customer (and agent's name), each invoice one recipient at its
// customer's address; any other the customers. Origen is a table or a query with
// "[condicionswhere]"; TaulaCamps the table whose columns give the recipient's values.
struct tZ72OrigenSerie {
    QString Origen;
    QString TaulaCamps;
};
tZ72OrigenSerie DonaOrigenSerie(int parTipusDestinatari);
// The send time of a serial mailing: empty for 0 minutes, else the time key of now plus the delay
// (added to date and time, so a day or more moves the date).
QString DonaDiaHoraSerie(const QDateTime& parAra, int parMinuts);

// The recipients of a mailing: a query on a connection, with its bound values.
struct tZ72ConsultaDestinataris {
    dal::Connection* Connexio = nullptr;
    QString SQL;
    QVariantMap Parametres;
};
// Counts the rows of the whole query as a derived table, read-only. False with the reason.
bool CompteDestinataris(const tZ72ConsultaDestinataris& parConsulta, qint64& parTotal, QString* parError = nullptr);

// A saved mailing set-up of a user (CORRESPGES).
struct tZ72GrupCorrespondencia {
    int Grup = 0;
    QString Nom, Desti, Condicio, Assumpte, Camp;
};
// Reads a group; false when there is none or its condition is refused (parError says which).
bool LlegeixGrupCorrespondencia(dal::Connection& parComu, const QString& parUsuari, int parGrup,
                                tZ72GrupCorrespondencia& parDades, QString* parError = nullptr);
// Saves a group: a new one is inserted, an existing one updated; false with the reason when
// either statement fails or the condition is refused.
bool GravaGrupCorrespondencia(dal::Connection& parComu, const QString& parUsuari, const tZ72GrupCorrespondencia& parDades,
                              QString* parError = nullptr);

// One row of the queue as it is written (also the in-memory rows of previews and letters).
struct tZ72FilaSpooler {
    int S_ID = -1;
    QString S_ESTADO, S_DIAHORA, S_DIAHORAO, S_SERIE;
    int S_REINT = 1;
    QString S_EMPRESA, S_EJERCICIO, S_REMPRESA, S_RPERSONA, S_CODUSU, S_E_MAIL, S_SMTP_S, S_SMTP_U, S_SMTP_C;
    QString S_DEMPRESA, S_DPERSONA, S_DTIPO, S_DADDR, S_ASUNTO;
    QByteArray S_MENSAJE;
    QString S_DDOMICILIO, S_DLOCALIDAD;
};

// What a queuing is given.
struct tZ72ParametresEnviament {
    bool Previsualitzar = false;
    bool MembreteActivat = true;
    // With a query: one recipient per row; without: the values below are the one recipient.
    bool AmbConsulta = false;
    tZ72ConsultaDestinataris Consulta;
    QString DiaHora;  // empty: at once
    QString Assumpte;
    QByteArray Missatge;  // the message as RTF
    tZ72ArrayOfAdjunts Adjunts;
    tZ72CorrespondenciaTipusEnviament Tipus = teEMail;
    QString Nom, Persona, EMail, Fax, Domicili, Localitat, Pais;
    int Idioma = 0;
    tZ72CampsDestinatari Camps;  // the query's columns for each value
    int TipusDestinatari = -1;   // -1 single, else the serial kind
};

// The document of one recipient of a serial mailing: the path of a temporary PDF (empty: the
// recipient is skipped) and the suffix of its subject and attachment name (empty: none).
using tZ72DocumentDestinatari = std::function<QString(int parTipusDestinatari, const QVariantMap& parFila, QString& parSufix)>;

// The windows' part of a queuing: progress (false: the user cancelled), the questions of a
// merged text (false: cancelled), printing a letter row and previewing the first row (true: the
// user asked to send from the preview).
struct tZ72CallbacksEnviament {
    std::function<bool(int parComptador, qint64 parTotal)> Progres;
    std::function<bool(QByteArray& parRTF, QList<PreguntesList>& parGlobals)> Preguntes;
    std::function<void(const tZ72FilaSpooler& parFila, int parIdioma)> ImprimeixCarta;
    std::function<bool(const tZ72FilaSpooler& parFila, int parIdioma, qint64 parTotal)> Previsualitza;
    // The product's document for one recipient (a PDF path; empty: the recipient is skipped), and
    // the suffix of its subject and attachment name (empty: none).
    tZ72DocumentDestinatari DocumentDestinatari;
    // Fails the writing of the row of that recipient (tests).
    std::function<bool(int parComptador)> FallaEscriptura;
};

// The product's documents of serial mailings: for a recipient kind, the function that makes one
// recipient's document (for invoices, the invoice itself as a PDF), or none for kinds without one.
// The program sets it at start-up; a queuing whose callbacks bring their own document function does not ask it.
inline std::function<tZ72DocumentDestinatari(int parTipusDestinatari)>& OnCorrespondencia_DonaDocumentMerge()
{
    static std::function<tZ72DocumentDestinatari(int)> hook;
    return hook;
}

// The product's built-in letterheads by name (for texts "Z72MembreteMasterTxt"), used where the
// company has none of its own. The program sets it at start-up.
inline std::function<QByteArray(const QString& parNom)>& OnCorrespondencia_DonaMembreteMaster()
{
    static std::function<QByteArray(const QString&)> hook;
    return hook;
}

// Result codes.
inline constexpr int kEnviamentFet = 1;
inline constexpr int kEnviamentSenseCompte = 3;
inline constexpr int kEnviamentRes = 7;
inline constexpr int kEnviamentEnviaDesDePreview = 14;
inline constexpr int kEnviamentError = 9;      // a row failed: nothing queued, Error names the recipient

struct tZ72ResultatEnviament {
    int Codi = kEnviamentRes;
    QList<int> IDs;                 // rows written to SPOOLER
    QList<tZ72FilaSpooler> Files;   // every row made (in-memory for previews and letters)
    int Processats = 0;
    bool CancelatPerUsuari = false; // the progress was cancelled: the rows so far stay
    int CartesImpreses = 0;
    QString Error;
};

// The merge of one message for one recipient: FECHPROG, company settings, the recipient's columns
// and the global answers; never a secret column. Fields left empty take one blank.
void FusionaCampsCorrespondencia(tZ72DocumentRTF& parDoc, tZ72DadesDeThread& parContext, const QVariantMap& parFila,
                                 const QList<PreguntesList>& parGlobals);

tZ72ResultatEnviament CreaEnviamentSpooler(tZ72DadesDeThread& parContext, const tZ72ParametresEnviament& parP,
                                           const tZ72CallbacksEnviament& parC = {});
