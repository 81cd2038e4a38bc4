#pragma once
// The update run's rules without a window: the updater switches and their day-keyed encoding,
// the query scramble and the "#Q8#" replies of the update service, the remaining-time text,
// the history log, the proxy file and the update-check settings row of the installation
// database. The window (TAPFMain) drives these and paints what they answer.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace dal {
class Connection;
}

// What an update run is asked to do.
enum tZ72OperacioActualitzacio { topCap, topDownloadModul, topDownloadPrograma };

// The updater switches of one run.
struct tZ72ParametresActualitzacio {
    tZ72OperacioActualitzacio GOperacio = topCap;
    bool GShow = false;
    bool GSilencios = false;
    QString GDescProg;
    QString GNomProgEXE;
    QString GNomInst;
    int GIdioma = 0;  // 0 Spanish, 1 Catalan
    QString GDataProg;
    QString GLProg2;
    bool EsHistoric = false;
    bool TeDescripcio = false;
    bool TeExecutable = false;
    bool TeInstalador = false;
    // Whether the switches carry what their operation needs.
    bool Valids() const;
};

// Reads a switch text into its fields; answers whether the switches are valid.
bool LlegeixParametresActualitzacio(const QString& parText, tZ72ParametresActualitzacio& parParametres);

// The day-keyed hexadecimal form of a switch text: key byte K, then (K + code + day) & 255 per
// character. A negative key takes a random one.
QString CodificaParametresActualitzacio(const QString& parText, int parDia = QDate::currentDate().day(), int parClau = -1);
// Back from that form with the day it was made on; any character that is not a hexadecimal
// digit (or an odd length) gives an empty text.
QString DescodificaParametresActualitzacio(const QString& parText, int parDia = QDate::currentDate().day());
// The text after the first argument that begins with "/actualiza:" (any case); empty when none.
QString BuscaParametresActualitzacio(const QStringList& parArguments);

// The step the query scramble's key advances by; the service uses the same.
inline constexpr int kPasConsultaActualitzacio = 0x35;
// Appends "&rnd=" and a capital letter ("A".."X"; random when null) and scrambles the query.
QString CodificaConsultaActualitzacio(const QString& parConsulta, QChar parLletra = QChar());
// The service's side of the scramble (the query with its "&rnd=" letter); empty when malformed.
QString DescodificaConsultaActualitzacio(const QString& parText);

// The code of a service reply: "#Q8#999#" for three-digit codes, else its first seven characters.
QString CodiRespostaActualitzacio(const QString& parResposta);

// A found revision's fields: "#Q8#2n#" b1#b2#b3#b4#corrections#improvements#installer#note#.
struct tZ72RespostaRevisio {
    quint32 NovaData = 0;  // DOS date-time: time word, then date word
    bool MostrarCorrecciones = false;
    bool MostrarMejoras = false;
    QString GNomInstReal;  // without extension
    QString GNomTexte;
};
// The fields of a found-revision reply; none when a number does not parse or a file name is
// not a plain name.
std::optional<tZ72RespostaRevisio> ParsejaRespostaRevisio(const QString& parResposta);
// The installer of a "#Q8#10#" module reply, without extension; empty when it is not a plain name.
QString ParsejaRespostaModul(const QString& parResposta);
// True for a file name that can be used as it is: letters, digits, "_", "-" and ".", no "..".
bool EsNomFitxerSimple(const QString& parNom);

// DOS date-time (date word high, time word low) as a date-time; invalid when the date is.
QDateTime DataHoraDOS(quint32 parValor);
quint32 ValorDataHoraDOS(const QDateTime& parData);
// The date of a release note named "NOTyyyymmdd" (eleven characters); invalid otherwise.
QDate DataNotaInformativa(const QString& parNomTexte);

// Remaining seconds of a transfer: elapsed × (max − position) / position + 1; none before the
// first byte.
std::optional<qint64> SegonsRestants(qint64 parMilisegonsTranscorreguts, qint64 parMaxim, qint64 parPosicio);
// "1 hora 0 minutos 5 segundos" and the like, in the window language (0 Spanish, 1 Catalan).
QString TextTempsRestant(qint64 parSegons, int parIdioma);

// Free space enough for a download (300 MiB or more).
inline constexpr qint64 kEspaiMinimDescarrega = 314572800;
inline bool EspaiSuficientDescarrega(qint64 parLliure) { return parLliure >= kEspaiMinimDescarrega; }

// Files of the install root used by the update run.
QString CarpetaDescarregaActualitzacio();  // "Q8DOWNLOAD.TMP"
QString FitxerHistorialActualitzacio();    // "HISTEAN.TXT"
QString FitxerProxyActualitzacio();        // "PROXY.INI"
QString CarpetaInstaladors();              // "INSTAL"
// Creates the download folder for this user only and empties it; false when it cannot be made.
bool PreparaCarpetaDescarrega(QString* parError = nullptr);

// Appends a service reply to the history log ("R_INT (dd/MM/yy) : reply"); a blank reply is not written.
bool GravaHistorial(const QString& parResposta, const QDate& parData = QDate::currentDate());

// The proxy of the update service.
struct tZ72ConfiguracioProxy {
    QString Servidor;
    int Port = 0;
    QString Usuari;
    QString Clau;
    bool Existeix = false;
};
// Reads "PROXY.INI"; a password still in the clear is stored again encrypted.
tZ72ConfiguracioProxy LlegeixConfiguracioProxy();
// Writes "PROXY.INI" with the password encrypted by the installation key.
bool GravaConfiguracioProxy(const tZ72ConfiguracioProxy& parProxy);

// The update-check settings row (table CONFIG of the installation database).
struct tZ72ConfiguracioActualitzacio {
    int Interval = 7;
    QDate UltimaComprovacio;  // C_ULT_C
    QDate UltimText;          // C_ULT_TXT
};
// Reads the row; a null connection opens the installation database of the main context.
bool LlegeixConfiguracioActualitzacio(tZ72ConfiguracioActualitzacio& parConfig, dal::Connection* parConnexio = nullptr);
bool GravaConfiguracioActualitzacio(const tZ72ConfiguracioActualitzacio& parConfig, dal::Connection* parConnexio = nullptr);

// The update service's settings: base address (no built-in host) and the public key that
// installers are signed for, both in "SERVICIOS.INI" (section "actualizaciones").
struct tZ72ServeiActualitzacio {
    QString Adreca;      // "https://host[:port]"
    QString ClauPublica; // path of a PEM Ed25519 public key
};
tZ72ServeiActualitzacio LlegeixServeiActualitzacio();

// Window texts of both languages.
QString TextActualitzacio(const char* parCastella, const char* parCatala, int parIdioma);
