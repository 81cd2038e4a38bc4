#pragma once
// The accounting transfer run without windows: where the transfer file goes for a destination
// of the drive list, the run itself under the company's transfer lock, the archive for mail,
// the accounting complement started and waited for, and the mail request it may leave.
#include "Z72.Core.BDLock.h"
#include "Z72.Operacions.Comptabilitzacio.Generacio.h"
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// Where the file of a destination value goes and what is done with it.
struct tKDDestiCNT {
    enum tTipus { Directe, Nuvol, Desada, Correu, Complement, Unitat };
    tTipus Tipus = Desada;
    QString Carpeta;         // with its trailing "/"; empty for mail (the run's private folder)
    QString Nom;
    QString CodiComplement;  // two characters
    QString Fitxer() const { return Carpeta + Nom; }
};
// parValor: the destination answer ("9998", "9994;<folder>", "9997", "9999", "9900;XX", or a
// drive's root); parArxiu: "ArchivoaGenerar"; parArrel: the install root with its "/".
tKDDestiCNT DonaDestiCNT(const QString& parValor, const QString& parArxiu, const QString& parSerie,
                         const QString& parEmpresaComptable, const QString& parArrel);

// The mailed archive's name: folder + module code + "_" + year + "_" + company + "_" + date +
// "_" + time + "_CNT.ZQ8".
QString NomArxiuZipCNT(const QString& parCarpeta, const QString& parPrograma2, const QString& parExercici,
                       const QString& parEmpresa, const QDateTime& parMoment);
// The least a password of a mailed archive may have.
inline constexpr int MidaMinimaClauArxiuCNT = 8;
// Packs the transfer file into the archive, under AES-256 with the password the receiver is given
// apart from the mail (no password of the program's), and zeroes its first byte for the journey.
// False with the reason; a failed archive is deleted.
bool CreaArxiuZipCNT(const QString& parFitxer, const QString& parArxiu, const QString& parClau, QString& parError);
// Takes the transfer file out of a mailed archive into parCarpeta: the archive under AES with the
// password given, or of older versions under the installation's shared archive password. The file
// taken out in parFitxer; false with the reason.
bool ExtreuArxiuZipCNT(const QString& parArxiu, const QString& parClau, const QString& parCarpeta, QString& parFitxer,
                       QString& parError);

// The mail request a complement may leave: "Ver 1.0" on the first line, then fields separated
// by the character 2, the second the file to mail.
struct tKDPeticioCorreuCNT {
    bool Buida = true;        // no request (or only one line): nothing changes
    bool Valida = false;      // the first line was "Ver 1.0"
    QString FitxerAEnviar;
};
tKDPeticioCorreuCNT LlegeixPeticioCorreuCNT(const QString& parFitxer);

// The complement's program and arguments. The user's password never goes on the command line:
// it travels in a file readable by its owner only, in the run's private folder, named with
// "/PSWFICHERO:".
struct tKDOrdreComplementCNT {
    QString Programa;
    QStringList Arguments;
};
tKDOrdreComplementCNT OrdreComplementCNT(const QString& parArrel, const QString& parCodi, const QStringList& parArgumentsPrograma,
                                         const QString& parUsuari, const QString& parFitxerClau, const QString& parFitxerCNT,
                                         const QString& parEmpresa, const QString& parFitxerPeticio, int parIdioma);
// Writes the password file (owner only). False when it cannot.
bool EscriuFitxerClauCNT(const QString& parFitxer, const QString& parClau);
// Starts the complement and waits for it while the program's events go on; its exit code, -1
// when it could not be started (parError then says why).
int ExecutaComplementIEspera(const tKDOrdreComplementCNT& parOrdre, QString& parError);

// The check of the accounting company before posting into it: its database of the working year
// (and of the year before when its year does not start on 1 January) must open and fit.
struct tKDComprovacioEmpresaCNT {
    bool Ok = false;
    QString Missatge;
    bool PreguntaContinuar = false;  // the previous year's database could not be opened
    bool PartitActual = false, PartitAnterior = false;
    QDate IniciAnterior, FiAnterior;
};
tKDComprovacioEmpresaCNT ComprovaEmpresaComptabilitat(tZ72DadesDeThread& parContext, const QString& parEmpresa);

// The operation code of the transfer, and the right it asks in the company posted into.
inline constexpr qint32 OperacioTraspasCNT = 21065;
// Whether the user may post into accounting company parEmpresa: the transfer's right in the
// company of that number and of the working year, by the installation's rights (its supervisor
// has it everywhere). The company open is asked again like any other.
bool PotComptabilitzarA(const tZ72DadesDeThread& parContext, const QString& parEmpresa);
QString TextSenseDretComptabilitzar(const QString& parEmpresa);

// One reception of a transfer file into the accounting company parEmpresa of year parAny.
struct tKDRecepcioCNT {
    bool SenseDret = false;  // the user may not post into it: nothing was opened
    bool Oberta = false;     // its database opened
    tZ72ResultatComptabilitzacio Resultat;
};
tKDRecepcioCNT RepFitxerCNT(tZ72DadesDeThread& parContext, const QString& parFitxer, const QString& parAny, const QString& parEmpresa,
                            const std::function<bool(int)>& parCancel = {});
// The fiscal years a direct posting goes into: the working year, or for a split year the
// previous one when the first entry date lies in it and the working one when the last entry
// date is after it.
QStringList AnysRecepcioCNT(const tKDComprovacioEmpresaCNT& parComprovacio, const QString& parAny, const QDate& parPrimera,
                            const QDate& parUltima);
// The documents of a run whose entries were posted by the receptions given.
QList<tZ72DocumentCNT> DocumentsComptabilitzats(const QList<tZ72DocumentCNT>& parDocuments,
                                                const QList<tZ72ResultatComptabilitzacio>& parRecepcions);

// Marks the documents of a run delivered later (a mail put in the queue after the run): only while
// the context still has the company and year of the run open. False with the reason.
bool MarcaTraspassatsDiferit(tZ72DadesDeThread& parContext, const QString& parEmpresa, const QString& parExercici,
                             const QList<tZ72DocumentCNT>& parDocuments, QString& parError);

// One run: the company's transfer lock, the generation and, once delivered, the marks.
class tKDTraspasComptabilitat {
public:
    explicit tKDTraspasComptabilitat(tZ72DadesDeThread& parContext);
    // Takes the company's transfer lock; false with the message naming its holder in Error.
    bool Bloqueja();
    // Writes the transfer file (throws on failure or cancel; no file is then left).
    bool Genera(const tZ72OpcionsCNT& parOpcions);
    // Marks what the file carries, in one transaction; throws on failure.
    void MarcaTraspassats();

    std::function<bool(int)> OnProgres;
    QList<tZ72DocumentCNT> Documents;
    QDate DataPrimerAssentament, DataUltimAssentament;
    int Linies = 0;
    QString Error;

private:
    tZ72DadesDeThread& fContext;
    tZ72BDLock fBloqueig;
};

// The id of the company lock held while a transfer runs.
inline constexpr char IdBloqueigTraspasCNT[] = "TRASPASO_CNT";
