// The hotel room charge: the amount handed to the hotel program in a small exchange file, the
// program run with the file's name and read back from the same file once it ends.
#include "KD.Defs.Funcions.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringConverter>
#include <QTemporaryFile>
#include <QRegularExpression>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The longest answer value read back, and the most of the file read at all.
constexpr qsizetype kMidaMaximaResposta = 1000;
constexpr qint64 kMidaMaximaFitxer = 1024 * 1024;

QByteArray CodificaAnsi(const QString& parText)
{
    // Default flags leave out the byte order mark, and an encoder for a name the Qt build does not
    // know comes back invalid. The Latin-1 fallback differs from windows-1252 in the codes 0x80 to
    // 0x9F, so a euro sign would become a question mark.
    QStringEncoder codificador("windows-1252", QStringConverter::Flag::Default);
    if (!codificador.isValid())
        return parText.toLatin1();
    return QByteArray(codificador(parText));
}

QString DescodificaAnsi(const QByteArray& parBytes)
{
    QStringDecoder descodificador("windows-1252", QStringConverter::Flag::Default);
    if (!descodificador.isValid())
        return QString::fromLatin1(parBytes);
    return QString(descodificador(parBytes));
}

// Removes the exchange file however the charge ends.
struct EsborraFitxer {
    // Stays empty until the file has been created, so an early return before that removes nothing.
    QString Nom;
    ~EsborraFitxer()
    {
        if (!Nom.isEmpty())
            QFile::remove(Nom);
    }
};

}  // namespace

// Returns true when the program wrote back at least one known key. The room, client and discount
// travel both ways: their current values go out in the file and the answers replace them.
bool tVQTPC_Dades::TraspassaCarrecMarpulMuskeloSiCal(bool& parRecalcular, QString& parNomClient, Money& parDto,
                                                     bool parImprimint, bool parOcult)
{
    tZ72DadesDeThread* th = Thread();
    QString empresaHotel, rutaHotel;
    if (ExisteixProgramaHotel() && th != nullptr)
        DonaDadesEmpresaHotel(th, th->LUsuari(), empresaHotel, rutaHotel);
    // A null thread leaves both strings empty and so ends here too, which is what lets the code
    // below use th without testing it again.
    if (!ExisteixProgramaHotel() || empresaHotel.trimmed().isEmpty() || rutaHotel.trimmed().isEmpty()) {
        parRecalcular = false;
        return false;
    }
    Money import;
    // Adds up the Base of each VAT entry rather than taking the document's total.
    for (const tAcumulatIva& a : Acumulats.DesglosatIva)
        import += a.Base;

    // The exchange file: private to this user, in the system's temporary folder, removed in every case.
    EsborraFitxer guarda;
    {
        // Qt replaces the XXXXXX with a unique part. The inner block matters: QTemporaryFile can
        // keep its handle open even after close(), and destroying it here releases the file before
        // the program opens it.
        QTemporaryFile fitxer(QDir::temp().filePath(L("Q8TMPXXXXXX.tmp")));
        // Without this the destructor at the end of the block would delete the file before the
        // program has run; guarda, declared outside the block, takes over the removal.
        fitxer.setAutoRemove(false);
        if (!fitxer.open()) {
            parRecalcular = false;
            return false;
        }
        guarda.Nom = fitxer.fileName();
        fitxer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QStringList linies;
        // Pads the key to three characters so the colons line up: PV with the value 7 gives "->PV
        // : 7", and TAU gives "->TAU: 7".
        auto escriu = [&linies](const char* clau, const QString& valor) {
            linies << L("->") + QString::fromLatin1(clau).leftJustified(3, u' ') + L(": ") + valor;
        };
        escriu("TAU", pTaula);
        escriu("HAB", pHabitacio);
        escriu("IMP", MonedaAText(import));
        // The IDI line is written for every language; its value is empty unless the language
        // number is 2.
        escriu("IDI", Idioma().NumIdioma == 2 ? L("cat") : QString());
        escriu("DEP", ValorOpcio(th, L("I_HOT_DEP")).trimmed());
        escriu("PV", ValorOpcio(th, L("I_HOT_PV")).trimmed());
        escriu("DES", ValorOpcio(th, L("I_HOT_DESC")).trimmed());
        escriu("CLI", QString::number(pCliHot));
        escriu("DTE", MonedaAText(parDto));
        if (!pHabitacio.trimmed().isEmpty())
            escriu("NOM", parNomClient);
        escriu("FIN", fModus == moNormalExecucio ? L("0") : L("1"));
        if (parImprimint)
            linies << L("->BLQ: 1");
        QByteArray bytes;
        for (const QString& linia : linies)
            bytes += CodificaAnsi(linia) + "\r\n";
        // A short write counts as a failure, so the program is not started on a partial request.
        if (fitxer.write(bytes) != bytes.size()) {
            parRecalcular = false;
            return false;
        }
        fitxer.close();
    }

    // The hotel program, started directly with its arguments (no shell), from its own folder.
    const QString programa = RutaProgramaHotel();
    const QString data = FormataDataAAAAMMDD(th->DataUsuari().date());
    QStringList arguments{L("w")};
    if (parOcult)
        arguments << L("-h");
    // Each option and its value form one argument, so a path with spaces needs no quotes here.
    arguments << L("-f") + guarda.Nom << L("-d") + data << L("-e") + empresaHotel.trimmed()
              << L("-r") + rutaHotel.trimmed();
    // A readable copy of the same arguments, with quotes round the file name; the start below uses
    // the list, not this text.
    fParametresHotel = L(" w ") + (parOcult ? L("-h ") : QString()) + L("-f\"") + guarda.Nom + L("\" -d") + data +
                       L(" -e") + empresaHotel.trimmed() + L(" -r") + rutaHotel.trimmed();
    // Captures the locals by reference, so it has to finish before this method goes on to read the
    // answers.
    auto executa = [&] {
        QProcess proces;
        proces.setWorkingDirectory(QFileInfo(programa).absolutePath());
        proces.setProgram(programa);
        proces.setArguments(arguments);
        proces.start();
        if (!proces.waitForStarted(10000))
            return;  // a program that does not start answers nothing
        // Waits in slices of up to 50 ms and handles events in between, so the windows keep
        // repainting. The wait has no time limit; it ends with the program or when the application
        // closes, and then QProcess's destructor kills a program still running.
        while (proces.state() != QProcess::NotRunning && !QCoreApplication::closingDown()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            proces.waitForFinished(50);
        }
    };
    if (parOcult && HooksDispositius().OperacioEnProces)
        HooksDispositius().OperacioEnProces(51000, 111, executa);
    else
        executa();

    // The answers, read as data: the first key of each line, nearer the top winning.
    QFile resposta(guarda.Nom);
    // The exit code is not consulted: the file alone decides the result. If the program did not
    // run, the file still holds the "->" request lines, which match none of the "<-" keys.
    if (!resposta.exists() || !resposta.open(QIODevice::ReadOnly))
        return false;
    const QStringList linies = DescodificaAnsi(resposta.read(kMidaMaximaFitxer)).split(QRegularExpression(L("\r?\n")));
    resposta.close();
    static const char* const claus[] = {"<-HAB: ", "<-CLI: ", "<-NOM: ", "<-REC: ", "<-DTE: "};
    QString valors[5];
    bool trobats[5] = {false, false, false, false, false};
    bool resultat = false;
    // Going from the last line up, a repeated key overwrites what was found below it. With "<-HAB:
    // 12" above "<-HAB: 14", 14 is stored first and then replaced by 12.
    for (qsizetype i = linies.size() - 1; i >= 0; --i) {
        const QString& linia = linies.at(i);
        for (int k = 0; k < 5; ++k) {
            if (!linia.startsWith(QLatin1String(claus[k])))
                continue;
            // The first ": " is the one that ends the key, so a value may contain another. In
            // "<-NOM: A: B" it is at position 5 and the value starts at 7, giving "A: B".
            const qsizetype p = linia.indexOf(L(": "));
            valors[k] = linia.mid(p + 2).left(kMidaMaximaResposta);
            trobats[k] = true;
            resultat = true;
            break;
        }
    }
    // A missing key clears the room, the client number and the name, whereas the discount below
    // keeps the value it came in with.
    pHabitacio = trobats[0] ? valors[0].trimmed() : QString();
    pCliHot = trobats[1] ? TextAEnter(valors[1].trimmed()) : 0;
    parNomClient = trobats[2] ? valors[2].trimmed() : QString();
    // Needs exactly 1 after trimming; "<-REC: 0" or no REC line gives false.
    parRecalcular = resultat && trobats[3] && valors[3].trimmed() == u"1";
    if (trobats[4])
        parDto = TextAMoneda(valors[4].trimmed());
    return resultat;
}
