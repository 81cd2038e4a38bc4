// The hotel room charge against a small script standing in for the hotel program: it logs its
// arguments, keeps a copy of the exchange file and appends the answers it was given.
#include "TestSupport.h"
#include "VendaTPVProva.h"
#include "Z72.Core.ConfigBlobs.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSettings>

namespace {

// Runs the room charge against a real child process and checks both sides of the exchange. SetUp
// builds a folder with an executable script, points the settings at it, stores the hotel company
// and creates a model. A test sets the room and customer on the model, usually prepares answers,
// and makes the charge. It then compares the model and the by-reference arguments with the
// answers, and the script's logs with what was sent. The folder is the shared state: answers and
// markers go in before the charge, logs are read after it.
class Hotel : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // A fatal assertion or skip in the base SetUp only returns from that function, so it has
        // to be checked here before root is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        carpeta = root.file(QStringLiteral("hotel"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString script = carpeta + QStringLiteral("/hotelprog");
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The path comes from the -f argument with its prefix cut off. The copy is taken before
        // the answers are appended, so sent.txt holds only what the model wrote. A file named
        // remove in the folder makes the script delete the exchange file and leave with exit code
        // 0, before any answer is added.
        s.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")\n"
                "pwd > \"$d/cwd.log\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.log\"; done\n"
                "f=''\n"
                "for a in \"$@\"; do case \"$a\" in -f*) f=\"${a#-f}\";; esac; done\n"
                "cp \"$f\" \"$d/sent.txt\"\n"
                "stat -c %a \"$f\" > \"$d/mode.log\"\n"
                "if [ -e \"$d/remove\" ]; then rm -f \"$f\"; exit 0; fi\n"
                "if [ -e \"$d/answers.txt\" ]; then cat \"$d/answers.txt\" >> \"$f\"; fi\n");
        // Closing flushes the text and releases the write handle; Linux refuses to execute a file
        // that is still open for writing.
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSettings ini(root.file(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Hotel/Programa"), script);
        // Writes the value to disk now, so that code opening the same INI file on its own finds
        // the program path.
        ini.sync();
        // The hotel company as the point-of-sale settings window stores it.
        QDomDocument doc;
        PreparaDocumentXML(doc);
        QDomElement arrel = doc.createElement(QStringLiteral("DIALOGO"));
        doc.appendChild(arrel);
        QDomElement controls = doc.createElement(QStringLiteral("controles"));
        arrel.appendChild(controls);
        // Each pair becomes an edit element with a nombre and a text child. The values reappear as
        // program arguments: 7 as -e7 and /datos/hotel as -r/datos/hotel.
        for (const auto& [nom, valor] : {std::pair{"NUMERO_EMPRESA", "7"}, std::pair{"RUTA_EMPRESA", "/datos/hotel"}}) {
            QDomElement e = doc.createElement(QStringLiteral("edit"));
            QDomElement n = doc.createElement(QStringLiteral("nombre"));
            n.appendChild(doc.createTextNode(QString::fromLatin1(nom)));
            QDomElement t = doc.createElement(QStringLiteral("text"));
            t.appendChild(doc.createTextNode(QString::fromLatin1(valor)));
            e.appendChild(n);
            e.appendChild(t);
            controls.appendChild(e);
        }
        GravaConfiguracioXML(3, QStringLiteral("IDDLG_VQTPCO"), QString(), &context, doc);
        // These three values come out in the exchange file as DEP, PV and DES. The accented letter
        // in the description makes the code page matter: it is one byte in CP1252 and two in
        // UTF-8.
        Executa("UPDATE KDINI SET I_HOT_DEP=2, I_HOT_PV='3', I_HOT_DESC=:d", {{QStringLiteral("d"), QStringLiteral("Cafetería")}});
        context.RefrescaValorsTaulaINI();
        Model(moNormalExecucio);
    }
    // A model of the window kind given, for table 12 with a total of 12.10 on a taxable base of 11.
    void Model(tModus parModus)
    {
        NouModel(parModus);
        fDades->pTaula = QStringLiteral("12");
        // Total and taxable base differ on purpose, so the file shows which one is charged: IMP is
        // 11, not 12.10.
        fDades->Acumulats.Total = Mn("12.10");
        fDades->Acumulats.DesglosatIva[0].Base = Mn("11");
    }
    // A missing file and an empty one both give an empty string, so tests that need to know
    // whether a log exists ask QFile::exists instead.
    QString Llegeix(const char* nom) const
    {
        QFile f(carpeta + u'/' + QString::fromLatin1(nom));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void Respostes(const QByteArray& text)
    {
        // WriteOnly truncates, so each call replaces the answers of the previous run.
        QFile f(carpeta + QStringLiteral("/answers.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The exchange file as the hotel program got it, read through iconv from the Windows code page.
    QString Enviat() const
    {
        QProcess p;
        p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), carpeta + QStringLiteral("/sent.txt")});
        p.waitForFinished(10000);
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Set in SetUp. The script finds the same folder through dirname of its own path, so both
    // sides agree on where the logs and answers are.
    QString carpeta;
};

TEST_P(Hotel, ChargeWritesTheFileRunsTheProgramAndReadsItsAnswers)
{
    fDades->pHabitacio = QString();
    Respostes("<-HAB: 105\r\n<-REC: 1\r\n");
    bool recalcular = false;
    QString nom = QStringLiteral("JUAN");
    Money dto = Mn("5");
    EXPECT_TRUE(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false));
    EXPECT_TRUE(recalcular);
    EXPECT_EQ(fDades->pHabitacio, QStringLiteral("105"));
    EXPECT_EQ(fDades->pCliHot, 0);
    // The name went in as JUAN and no NOM line was answered, so it comes back empty, unlike the
    // discount, which keeps its value.
    EXPECT_TRUE(nom.isEmpty());
    EXPECT_EQ(dto, Mn("5"));  // no discount answered: unchanged
    // With both flags false in a normal window the file ends at FIN: 0 and has no NOM or BLQ line,
    // although a name was passed in.
    EXPECT_EQ(Enviat().toStdString(), "->TAU: 12\r\n->HAB: \r\n->IMP: 11\r\n->IDI: \r\n->DEP: 2\r\n->PV : 3\r\n"
                                      "->DES: Cafetería\r\n->CLI: 0\r\n->DTE: 5\r\n->FIN: 0\r\n");
    const QStringList args = Llegeix("args.log").split(u'\n', Qt::SkipEmptyParts);
    // Fatal, because the at() calls below require these positions to exist.
    ASSERT_EQ(args.size(), 5) << args.join(u'|').toStdString();
    EXPECT_EQ(args.at(0), QStringLiteral("w"));
    ASSERT_TRUE(args.at(1).startsWith(QStringLiteral("-f")));
    const QString fitxer = args.at(1).mid(2);
    EXPECT_TRUE(QFileInfo(fitxer).fileName().startsWith(QStringLiteral("Q8TMP")));
    EXPECT_EQ(QFileInfo(fitxer).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(args.mid(2), (QStringList{QStringLiteral("-d20260310"), QStringLiteral("-e7"), QStringLiteral("-r/datos/hotel")}));
    EXPECT_EQ(Llegeix("mode.log").trimmed(), QStringLiteral("600"));  // private to the user
    // The canonical path resolves symbolic links, so a linked temporary folder still matches the
    // directory the script reports.
    EXPECT_EQ(Llegeix("cwd.log").trimmed(), QFileInfo(carpeta).canonicalFilePath());
    EXPECT_FALSE(QFile::exists(fitxer));  // removed afterwards
    // The kept parameter text has quotes around the path, while the script received the path
    // without them.
    EXPECT_TRUE(fDades->fParametresHotel.startsWith(QStringLiteral(" w -f\"")));
}

TEST_P(Hotel, TouchRoomPrintingAndHiddenRunsAndTheAnswersTable)
{
    // Each row pairs an answer text with the result, recalculation flag, room, customer, name and
    // discount expected after the charge. In the first row HAB appears twice and 210 wins over the
    // later 999. In the third a single recognised key is enough for a true result, yet the
    // unanswered room and customer are still cleared.
    const struct {
        const char* Nom;
        const char* Respostes;
        bool Resultat, Recalcula;
        const char* Habitacio;
        int Client;
        const char* NomClient;
        const char* Dto;
    } casos[] = {
        {"every answer, the topmost of a repeated key wins",
         "<-HAB: 210\r\n<-CLI: 88\r\n<-NOM: ANA PI\r\n<-REC: 0\r\n<-DTE: 10\r\n<-HAB: 999\r\n", true, false, "210", 88, "ANA PI",
         "10"},
        {"no answers clear the room, customer and name", "nothing here\r\n", false, false, "", 0, "", "5"},
        {"text after the key is data, even shell syntax", "<-NOM: $(touch hacked); `id`\r\n", true, false, "", 0,
         "$(touch hacked); `id`", "5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        // The script appends to this log, so without the removal the check on argument 1 would
        // read the first row's run again.
        QFile::remove(carpeta + QStringLiteral("/args.log"));
        Model(moTactilExecucio);
        fDades->pHabitacio = QStringLiteral("101");
        fDades->pCliHot = 4;
        Respostes(c.Respostes);
        // Starts as true so that the false expected in every row proves the charge wrote it.
        bool recalcular = true;
        QString nom = QStringLiteral("JUAN");
        Money dto = Mn("5");
        EXPECT_EQ(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, true, true), c.Resultat);
        EXPECT_EQ(recalcular, c.Recalcula);
        EXPECT_EQ(fDades->pHabitacio, QString::fromUtf8(c.Habitacio));
        EXPECT_EQ(fDades->pCliHot, c.Client);
        EXPECT_EQ(nom, QString::fromUtf8(c.NomClient));
        EXPECT_EQ(dto, Mn(c.Dto));
        const QString enviat = Enviat();
        EXPECT_TRUE(enviat.contains(QStringLiteral("->HAB: 101\r\n"))) << enviat.toStdString();
        EXPECT_TRUE(enviat.contains(QStringLiteral("->CLI: 4\r\n->DTE: 5\r\n->NOM: JUAN\r\n->FIN: 1\r\n->BLQ: 1\r\n")))
            << enviat.toStdString();
        EXPECT_EQ(Llegeix("args.log").split(u'\n').value(1), QStringLiteral("-h"));
    }
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/hacked")));
    // An answer longer than 1,000 characters is cut there.
    Respostes("<-NOM: " + QByteArray(5000, 'N') + "\r\n");
    bool recalcular = false;
    QString nom;
    Money dto;
    EXPECT_TRUE(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false));
    // The limit applies to the text after the key: 5000 letters are answered and exactly 1000
    // remain, without counting the NOM prefix.
    EXPECT_EQ(nom.size(), 1000);
}

TEST_P(Hotel, NothingWithoutTheProgramAndNothingReadWhenTheFileIsGone)
{
    // The hotel program removed the file: nothing read, the model keeps its room.
    QFile(carpeta + QStringLiteral("/remove")).open(QIODevice::WriteOnly);
    fDades->pHabitacio = QStringLiteral("101");
    fDades->pCliHot = 4;
    bool recalcular = true;
    QString nom = QStringLiteral("JUAN");
    Money dto;
    // The script exits with 0 here, so the false result comes from the missing file and not from
    // an exit code. A file that is present but has no answers would clear the room and customer
    // instead.
    EXPECT_FALSE(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false));
    EXPECT_EQ(fDades->pHabitacio, QStringLiteral("101"));
    EXPECT_EQ(fDades->pCliHot, 4);
    // Without the hotel company, or without the program, nothing is written or started.
    QFile::remove(carpeta + QStringLiteral("/args.log"));
    // The same three key values as in SetUp, so this deletes the company record stored there.
    EsborraConfiguracio(3, QStringLiteral("IDDLG_VQTPCO"), QString(), &context);
    EXPECT_FALSE(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false));
    EXPECT_FALSE(recalcular);
    QSettings ini(root.file(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Hotel/Programa"), carpeta + QStringLiteral("/missing"));
    ini.sync();
    EXPECT_FALSE(fDades->TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false));
    // The script writes this log whenever it runs with arguments, and it was deleted after the
    // first charge, so its absence shows that neither later call started the script.
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/args.log")));
}

EMPRESA_PROVA_MOTORS(Hotel);

}  // namespace
