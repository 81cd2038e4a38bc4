// Restoring backups on every engine: a company rebuilt onto another number with its values,
// keys and SII children, one password for two archives, the fiscal year of the summary, failures
// at the table load, the upgrade and the move leaving the destination as it was, a group in one
// transaction, and the archive list of a folder.
#include "EmpresaProva.h"
#include "EstacioProva.h"
#include "ProcesFill.h"
#include "TestSupport.h"
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Operacions.RecuperacioCorreu_B.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Driver.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.TextCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using empresaprova::EmpresaProva;

namespace {

class Recuperacio : public EmpresaProva {
protected:
    // A restore makes and fills every table the archive has: the settings table and the tables of
    // the test are what these cases look at, not the hundreds of an empty company.
    Recuperacio() { fNomesTaules = {QStringLiteral("KDINI")}; }

    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The program's texts, as it shows them: the run's messages are filled from them.
        auto textos = std::make_shared<TextCatalogue>();
        ASSERT_TRUE(textos->Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
        SetTextSource(0, textos);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        Carpeta = carpeta.path() + u'/';
        // The user has the right of restoring in every company here (the rights in the company
        // acted on have their own test, with the program's wiring).
        glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
        // The installation's archive key, as its supervisor makes it before the first archive
        // without a password.
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
        CreaTaules();
    }

    void TearDown() override
    {
        context.TancaBDEmpresa();
        // What the restores made beside the fixture's company. The company itself stays: on MariaDB
        // the process's copy of the template puts back what a test changed in it, and dropping it
        // would make the whole copy again for the next test.
        for (const char* empresa : {"0002", "0005"})
            for (const char* programa : {"KD", "KDTMP", "Q8"})
                context.EsborraBDEmpresa(QString::fromLatin1(programa), QStringLiteral("2026"), QString::fromLatin1(empresa));
        for (const char* programa : {"KDTMP", "Q8"})
            context.EsborraBDEmpresa(QString::fromLatin1(programa), QStringLiteral("2026"), QStringLiteral("0001"));
        EmpresaProva::TearDown();
    }

    // A table of every kind, a bigint beyond 32 bits and a numeric of six decimals, and the SII
    // parent and child tables (parent identifiers 5 and 9; an orphan child, also as the last row).
    void CreaTaules()
    {
        if (EsMySQL()) {
            Executa(QStringLiteral("CREATE TABLE KDZPRV (R_ID INT NOT NULL AUTO_INCREMENT, T_TEXT VARCHAR(60), "
                                   "N_BIG BIGINT, N_SIS DECIMAL(18,6), N_DOS DECIMAL(15,2), D_DATA DATE, D_TS DATETIME, "
                                   "M_MEMO LONGBLOB, PRIMARY KEY (R_ID))"));
            Executa(QStringLiteral("CREATE TABLE KDSIIA (R_ID INT NOT NULL AUTO_INCREMENT, A_NOM VARCHAR(20), PRIMARY KEY (R_ID))"));
        } else {
            Executa(QStringLiteral("CREATE TABLE KDZPRV (R_ID INTEGER NOT NULL, T_TEXT VARCHAR(60), N_BIG BIGINT, "
                                   "N_SIS NUMERIC(18,6), N_DOS NUMERIC(15,2), D_DATA DATE, D_TS TIMESTAMP, "
                                   "M_MEMO BLOB SUB_TYPE BINARY, PRIMARY KEY (R_ID))"));
            Executa(QStringLiteral("CREATE TABLE KDSIIA (R_ID INTEGER NOT NULL, A_NOM VARCHAR(20), PRIMARY KEY (R_ID))"));
        }
        Executa(QStringLiteral("CREATE TABLE KDSIIAA (R_ID INTEGER NOT NULL, A_LIN INTEGER NOT NULL, A_TXT VARCHAR(20), "
                               "PRIMARY KEY (R_ID, A_LIN))"));
        const auto fila = [this](int id, const QString& text, qint64 gran, const QString& sis) {
            Executa(QStringLiteral("INSERT INTO KDZPRV (R_ID, T_TEXT, N_BIG, N_SIS, N_DOS, D_DATA, D_TS, M_MEMO) "
                                   "VALUES (:I, :T, :G, ") + sis + QStringLiteral(", :D2, :D, :S, :M)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("T"), text}, {QStringLiteral("G"), gran},
                     {QStringLiteral("D2"), QVariant::fromValue(Money::fromUnits(123450))},
                     {QStringLiteral("D"), QDate(2026, 2, 28)},
                     {QStringLiteral("S"), QDateTime(QDate(2026, 3, 1), QTime(13, 14, 15))},
                     {QStringLiteral("M"), QByteArray("a\"b\r\nc")}});
        };
        fila(10, QStringLiteral("primera, \"cita\""), 5000000000LL, QStringLiteral("1.234567"));
        fila(20, QString(), -3000000000LL, QStringLiteral("-0.000001"));
        for (int id : {5, 9})
            Executa(QStringLiteral("INSERT INTO KDSIIA (R_ID, A_NOM) VALUES (:I, :N)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("N"), QStringLiteral("pare%1").arg(id)}});
        for (const auto& [rid, lin] : {std::pair{5, 1}, {7, 1}, {9, 1}, {9, 2}, {8, 1}})
            Executa(QStringLiteral("INSERT INTO KDSIIAA (R_ID, A_LIN, A_TXT) VALUES (:R, :L, :T)"),
                    {{QStringLiteral("R"), rid}, {QStringLiteral("L"), lin},
                     {QStringLiteral("T"), QStringLiteral("fill%1.%2").arg(rid).arg(lin)}});
        Executa(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'Origen SL'"));
    }

    // A backup of the open company; the archive's path.
    QString Copia(const QString& clau = QString())
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
        o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
        for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                                "correoelectronico"})
            o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
        o.fPosaValorOpcio(QStringLiteral("contraseña"), clau);
        o.fPosaValorOpcio(QStringLiteral("subdirdestino"), Carpeta);
        return CopiaAmb(o);
    }

    QString CopiaAmb(const tZ72Opcions& o)
    {
        tZ72CopiaSeguretat_B copia(context, o, false);
        tZ72CopiaSeguretatEntorn entorn;
        entorn.Progres = [](qint64) { return false; };
        entorn.MostraError = [](int, const QString& text) { ADD_FAILURE() << text.toStdString(); };
        EXPECT_EQ(copia.Executa(entorn), csCopiaFeta);
        return copia.ArxiusCreats.value(0);
    }

    // The engine's environment: answers and what it said.
    tZ72RecuperacioEntorn Entorn(const QString& clau = QString(), const QString& desti = QString())
    {
        tZ72RecuperacioEntorn e;
        e.PreguntaClau = [this, clau](const tZ72Opcions&, int, QString& resposta) {
            ++PreguntesClau;
            resposta = clau;
            return !clau.isNull();
        };
        e.PreguntaEmpresaDesti = [this, desti](QString& empresa) {
            ++PreguntesDesti;
            if (!desti.isEmpty())
                empresa = desti;
            return true;
        };
        e.MostraError = [this](int id, const QString& text) { Missatges << QString::number(id) + u':' + text; };
        e.PreguntaReintentar = [](const QString&) { return false; };
        e.Registra = [this](int tipus, const QStringList& linies, const QString&) {
            Registre << QString::number(tipus) + u'|' + linies.join(u'|');
        };
        return e;
    }

    tZ72Opcions Opcions(const QStringList& arxius) const
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("ruta"), Carpeta);
        for (int i = 0; i < arxius.size(); ++i)
            o.fPosaValorOpcio(QStringLiteral("OP") + QString::number(i), QFileInfo(arxius.at(i)).fileName());
        return o;
    }

    // A value of the company parEmpresa of 2026 (its own connection); parPrograma: the database
    // of that code (a company set aside, a restored copy).
    QVariant ValorDe(const QString& empresa, const QString& sql, const QString& programa = QStringLiteral("KD"))
    {
        dal::Connection c;
        if (!context.ObraBDEmpresaDeterminada(programa, QStringLiteral("2026"), empresa, c) || !c.Connected())
            return QStringLiteral("<no existe>");
        dal::Query q(c, sql);
        if (!q.Open())
            return QStringLiteral("<error> ") + q.LastError().message;
        return q.Eof() ? QVariant() : q.Value(0);
    }

    QStringList Files(const QString& empresa, const QString& sql)
    {
        dal::Connection c;
        QStringList files;
        if (!context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2026"), empresa, c))
            return {QStringLiteral("<no existe>")};
        dal::Query q(c, sql);
        if (!q.Open())
            return {QStringLiteral("<error> ") + q.LastError().message};
        for (; !q.Eof(); q.Next()) {
            QStringList v;
            for (const QVariant& x : q.Row())
                v << x.toString().trimmed();
            files << v.join(u'|');
        }
        return files;
    }

    // The triggers of company parEmpresa's database (MySQL).
    int Triggers(const QString& empresa)
    {
        return ValorDe(empresa, QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"))
            .toInt();
    }

    // The integer type a CAST names on this engine.
    QString Enter() const { return EsMySQL() ? QStringLiteral("SIGNED") : QStringLiteral("BIGINT"); }

    QTemporaryDir carpeta;
    QString Carpeta;
    QStringList Missatges;
    QStringList Registre;
    int PreguntesClau = 0;
    int PreguntesDesti = 0;
};

}  // namespace

// 0001 backed up with a password and restored onto 0005: values, big integers, decimals of
// their own scale, generated keys, the SII children renumbered to their parents' new
// identifiers (orphans dropped), the settings row marked; 0001 untouched; the log names both.
TEST_P(Recuperacio, CompanyOntoAnotherNumberKeepsEveryValue)
{
    const QString arxiu = Copia(QStringLiteral("secret"));
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    tZ72Recuperacio_B r(context, Opcions({arxiu}));
    tZ72RecuperacioEntorn e = Entorn(QStringLiteral("secret"), QStringLiteral("5"));
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
    EXPECT_EQ(PreguntesClau, 1);
    EXPECT_EQ(PreguntesDesti, 1);
    EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0005"));
    EXPECT_EQ(r.ExerciciDesti, QStringLiteral("2026"));

    // The generated key numbers the rows again in the order they were written.
    EXPECT_EQ(Files(QStringLiteral("0005"), (QStringLiteral("SELECT R_ID, T_TEXT, N_BIG, CAST(N_DOS * 100 AS ") + Enter() + QStringLiteral("), D_DATA "
                                                           "FROM KDZPRV ORDER BY N_BIG"))),
              (QStringList{QStringLiteral("2||-3000000000|1235|2026-02-28"),
                           QStringLiteral("1|primera, \"cita\"|5000000000|1235|2026-02-28")}));
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT CAST(N_SIS * 1000000 AS ") + Enter() + QStringLiteral(") FROM KDZPRV WHERE R_ID = 1"))
                  .toLongLong(),
              1234567);
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT CAST(N_SIS * 1000000 AS ") + Enter() + QStringLiteral(") FROM KDZPRV WHERE R_ID = 2"))
                  .toLongLong(),
              -1);
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT M_MEMO FROM KDZPRV WHERE R_ID = 1")).toByteArray(),
              QByteArray("a\"b\r\nc"));
    EXPECT_EQ(Files(QStringLiteral("0005"), QStringLiteral("SELECT R_ID, A_NOM FROM KDSIIA ORDER BY R_ID")),
              (QStringList{QStringLiteral("1|pare5"), QStringLiteral("2|pare9")}));
    EXPECT_EQ(Files(QStringLiteral("0005"), QStringLiteral("SELECT R_ID, A_LIN, A_TXT FROM KDSIIAA ORDER BY R_ID, A_LIN")),
              (QStringList{QStringLiteral("1|1|fill5.1"), QStringLiteral("2|1|fill9.1"), QStringLiteral("2|2|fill9.2")}));
    if (!glob->OnTransformaDadesVersio) {
        EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT I_VERPAS2 FROM KDINI")).toString(), QStringLiteral("*"));
    }
    {
        // A big integer is created as one.
        dal::Connection c;
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("5"), c));
        dal::Query q(c, QStringLiteral("SELECT N_BIG, N_SIS FROM KDZPRV"));
        ASSERT_TRUE(q.Prepare());
        EXPECT_EQ(q.Field(0).type, dal::FieldType::BigInt);
        EXPECT_EQ(q.Field(1).scale, 6);
    }
    // The source stays as it was.
    EXPECT_EQ(ValorDe(QStringLiteral("0001"), QStringLiteral("SELECT COUNT(*) FROM KDSIIAA")).toInt(), 5);
    ASSERT_EQ(Registre.size(), 1);
    EXPECT_TRUE(Registre.at(0).startsWith(QStringLiteral("11|"))) << Registre.at(0).toStdString();
    EXPECT_TRUE(Registre.at(0).contains(QStringLiteral("Empresa Origen: 0001 Origen SL"))) << Registre.at(0).toStdString();
    EXPECT_TRUE(Registre.at(0).contains(QStringLiteral("Empresa Destino: 0005 Origen SL")));
    EXPECT_TRUE(Registre.at(0).contains(QStringLiteral("Archivo Origen: ") + QFileInfo(arxiu).fileName()));
    // Nothing temporary is left.
    EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("KDTMP"), QString()).isEmpty());
    EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("Q8"), QString()).isEmpty());
}

// Two archives of one password ask it once; each goes onto its own company; a renamed file
// restores the year of its summary, not of its name.
TEST_P(Recuperacio, TwoArchivesOnePromptAndTheSummarysYear)
{
    const QString arxiu = Copia(QStringLiteral("una clau"));
    ASSERT_FALSE(arxiu.isEmpty());
    const QString segon = Carpeta + QStringLiteral("KD_2025_0002_20260101_101010.ZIP");
    ASSERT_TRUE(QFile::copy(arxiu, segon));
    context.TancaBDEmpresa();
    tZ72Recuperacio_B r(context, Opcions({arxiu, segon}));
    tZ72RecuperacioEntorn e = Entorn(QStringLiteral("una clau"));
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    EXPECT_EQ(PreguntesClau, 1);
    EXPECT_EQ(PreguntesDesti, 0);
    EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0002"));
    EXPECT_EQ(r.ExerciciDesti, QStringLiteral("2026"));
    EXPECT_EQ(ValorDe(QStringLiteral("0002"), QStringLiteral("SELECT COUNT(*) FROM KDZPRV")).toInt(), 2);
    EXPECT_EQ(Registre.size(), 2);
}

// A failure at the table load, the upgrade or the move leaves the destination exactly as it
// was and nothing temporary behind; without a failure the destination is replaced.
TEST_P(Recuperacio, FailureAtAnyStepLeavesTheDestinationAsBefore)
{
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    Executa(QStringLiteral("INSERT INTO KDSIIAA (R_ID, A_LIN, A_TXT) VALUES (99, 1, 'despres')"));
    context.TancaBDEmpresa();
    for (const char* pas : {"taula:KDZPRV", "transforma", "mou", ""}) {
        SCOPED_TRACE(pas);
        Missatges.clear();
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("1"));
        const QString falla = QString::fromLatin1(pas);
        e.Falla = [falla](const QString& p) { return !falla.isEmpty() && p == falla; };
        r.Executa(e);
        const int fills = ValorDe(QStringLiteral("0001"), QStringLiteral("SELECT COUNT(*) FROM KDSIIAA")).toInt();
        if (falla.isEmpty()) {
            EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
            EXPECT_EQ(fills, 3);
            EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0001"));
        } else {
            EXPECT_FALSE(Missatges.isEmpty());
            EXPECT_EQ(fills, 6);
            EXPECT_TRUE(r.EmpresaDesti.isEmpty());
        }
        EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("KDTMP"), QString()).isEmpty());
        EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("Q8"), QString()).isEmpty());
    }
}

// Another workstation in the destination: the swap waits, asking, until it has left (a posting
// of it would go into the company set aside and be lost with it); cancelling leaves the
// destination as it was.
TEST_P(Recuperacio, AnotherWorkstationInTheDestinationIsWaitedFor)
{
    // What the user is told, in the program's words.
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    Executa(QStringLiteral("INSERT INTO KDSIIAA (R_ID, A_LIN, A_TXT) VALUES (99, 1, 'despres')"));
    context.TancaBDEmpresa();
    for (const bool espera : {false, true}) {
        SCOPED_TRACE(espera ? "retried once the other left" : "cancelled");
        Missatges.clear();
        auto altre = std::make_unique<dal::Connection>();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("1"), *altre));
        QStringList preguntes;
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("1"));
        // MariaDB drops a closed connection from its process list a moment later: the user retries
        // until the server no longer counts the one that left.
        e.PreguntaReintentar = [&](const QString& text) {
            preguntes << text;
            if (!espera || preguntes.size() > 100000)
                return false;
            altre.reset();
            return true;
        };
        r.Executa(e);
        ASSERT_FALSE(preguntes.isEmpty());
        EXPECT_TRUE(preguntes.at(0).contains(QStringLiteral("abierta en "))) << preguntes.at(0).toStdString();
        const int fills = ValorDe(QStringLiteral("0001"), QStringLiteral("SELECT COUNT(*) FROM KDSIIAA")).toInt();
        if (espera) {
            EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
            EXPECT_EQ(fills, 3);
            EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0001"));
        } else {
            EXPECT_EQ(fills, 6);
            EXPECT_TRUE(r.EmpresaDesti.isEmpty());
        }
        EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("KDTMP"), QString()).isEmpty());
        EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("Q8"), QString()).isEmpty());
    }
}

// A company other than the open one is replaced only when the user has the right in it: the
// answer of the window's check, asked for an existing destination only.
TEST_P(Recuperacio, AnotherCompanyIsReplacedOnlyWithTheRightInIt)
{
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    QStringList preguntat;
    const auto restaura = [&](bool dret) {
        Missatges.clear();
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
        e.PotSubstituir = [&, dret](const QString& exercici, const QString& empresa) {
            preguntat << exercici + u'/' + empresa;
            return dret;
        };
        r.Executa(e);
        return r.EmpresaDesti;
    };
    // A new company: nothing to replace, nobody asked.
    ASSERT_EQ(restaura(false), QStringLiteral("0005")) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(preguntat.isEmpty());
    {
        dal::Connection c;
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("5"), c));
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'Otra'")));
        ASSERT_TRUE(c.Commit());
    }
    // Without the right in 0005: refused and told, 0005 as it was.
    EXPECT_TRUE(restaura(false).isEmpty());
    EXPECT_EQ(preguntat, QStringList{QStringLiteral("2026/0005")});
    ASSERT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges.at(0).contains(QStringLiteral("No tiene acceso a la empresa 0005"))) << Missatges.at(0).toStdString();
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(),
              QStringLiteral("Otra"));
    // With it: replaced.
    EXPECT_EQ(restaura(true), QStringLiteral("0005")) << Missatges.join(u'\n').toStdString();
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(),
              QStringLiteral("Origen SL"));
}

// A swap the program did not finish (stopped between its steps) is ended at the next start or
// restore: the whole restored copy put in place, or the set-aside put back, or a set-aside left
// beside a finished swap deleted; an empty database a cut move left in the company's place is
// no company. Each case is the state a stop at that step leaves.
TEST_P(Recuperacio, ASwapCutShortIsEndedAfterwards)
{
    // What the user is told, in the program's words.
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    const QString any = QStringLiteral("2026");
    const auto nom = [this](const char* empresa) {
        return ValorDe(QString::fromLatin1(empresa), QStringLiteral("SELECT I_EMPRESA FROM KDINI")).toString().trimmed();
    };
    // On MySQL a move drops the company's triggers: the company in the place afterwards has them
    // all again (the fixture's company has every one).
    const int triggers = EsMySQL() ? Triggers(QStringLiteral("0001")) : 0;
    // 0001 the company in use ("Anterior"), 0005 a whole copy ("Origen SL"), the archive restored
    // there as a restore makes its copy.
    const auto prepara = [&] {
        for (const char* programa : {"KD", "KDTMP", "Q8"})
            context.EsborraBDEmpresa(QString::fromLatin1(programa), any, QStringLiteral("0005"));
        for (const char* programa : {"KDTMP", "Q8"})
            context.EsborraBDEmpresa(QString::fromLatin1(programa), any, QStringLiteral("0001"));
        {
            tZ72Recuperacio_B r(context, Opcions({arxiu}));
            tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
            ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
            Missatges.clear();
        }
        dal::Connection c;
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(QStringLiteral("KD"), any, QStringLiteral("1"), c));
        ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_EMPRESA = 'Anterior'")));
        ASSERT_TRUE(c.Commit());
    };
    const auto mou = [&](const char* de, const char* empresaDe, const char* a, const char* empresaA) {
        ASSERT_EQ(context.RenombraBDEmpresa(QString::fromLatin1(de), any, QString::fromLatin1(empresaDe),
                                            QString::fromLatin1(a), QString::fromLatin1(empresaA)),
                  0)
            << context.DarrerErrorDriver().toStdString();
    };
    struct Cas {
        const char* nom;
        std::function<void()> estat;
        const char* queda;   // I_EMPRESA of 0001 afterwards
        const char* avis;    // what the user is told
    };
    const std::vector<Cas> casos{
        {"stopped between the renames", [&] { mou("KD", "0001", "Q8", "0001"); mou("KD", "0005", "KDTMP", "0001"); },
         "Origen SL", "se ha completado con la empresa recuperada"},
        {"an empty database in the company's place",
         [&] {
             mou("KD", "0001", "Q8", "0001");
             dal::Connection buida;
             ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules(QStringLiteral("KD"), any, QStringLiteral("0001"), buida));
             buida.Close();
             mou("KD", "0005", "KDTMP", "0001");
         },
         "Origen SL", "se ha completado con la empresa recuperada"},
        {"stopped once the company was set aside, no whole copy", [&] { mou("KD", "0001", "Q8", "0001"); },
         "Anterior", "se ha devuelto la empresa anterior"},
        {"stopped before the set-aside was deleted", [&] { mou("KD", "0005", "Q8", "0001"); }, "Anterior",
         "Se ha borrado la empresa anterior apartada"},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Missatges.clear();
        prepara();
        if (HasFatalFailure())
            return;
        cas.estat();
        if (HasFatalFailure())
            return;
        // The next start ends it and says so.
        bool pendent = true;
        const QStringList avisos = AcabaSubstitucionsInterrompudes(context, QString(), QString(), &pendent);
        EXPECT_FALSE(pendent);
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(avisos.at(0).contains(QString::fromUtf8(cas.avis))) << avisos.at(0).toStdString();
        EXPECT_EQ(nom("0001"), QString::fromLatin1(cas.queda));
        EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("Q8"), QString()).isEmpty());
        // On MySQL a move drops and makes again a company's triggers: the company the end of a cut
        // swap leaves in the place has them all, made again there and then.
        if (EsMySQL()) {
            EXPECT_EQ(Triggers(QStringLiteral("0001")), triggers);
            EXPECT_EQ(ValorDe(QStringLiteral("0001"), QStringLiteral("SELECT I_VERPAS2 FROM KDINI")).toString().trimmed(), QString());
        }
        // Ended once: nothing is left to end.
        EXPECT_TRUE(AcabaSubstitucionsInterrompudes(context).isEmpty());
    }
    // A restore finds the same state and ends it first, telling the user, then restores.
    prepara();
    mou("KD", "0001", "Q8", "0001");
    Missatges.clear();
    tZ72Recuperacio_B r(context, Opcions({arxiu}));
    tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("1"));
    EXPECT_TRUE(r.Executa(e));
    ASSERT_EQ(Missatges.size(), 1) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(Missatges.at(0).contains(QStringLiteral("se ha devuelto la empresa anterior"))) << Missatges.at(0).toStdString();
    EXPECT_EQ(nom("0001"), QStringLiteral("Origen SL"));
    EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("Q8"), QString()).isEmpty());
    EXPECT_TRUE(context.DonaLlistaEmpreses(QStringLiteral("KDTMP"), QString()).isEmpty());
}

// Wrong passwords: the first two are told, the third cancels; a damaged archive is reported
// and nothing is touched.
TEST_P(Recuperacio, WrongPasswordsAndDamagedArchives)
{
    const QString arxiu = Copia(QStringLiteral("bona"));
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    {
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QStringLiteral("dolenta"), QStringLiteral("5"));
        EXPECT_FALSE(r.Executa(e));
        EXPECT_EQ(PreguntesClau, 3);
        EXPECT_EQ(Missatges.size(), 2);
        EXPECT_TRUE(Missatges.value(0).startsWith(QStringLiteral("3363:")));
        EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT 1 FROM KDINI")).toString(), QStringLiteral("<no existe>"));
    }
    Missatges.clear();
    const QString danyat = Carpeta + QStringLiteral("KD_2026_0005_20260101_101010.ZIP");
    QFile f(danyat);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
    f.close();
    tZ72Recuperacio_B r(context, Opcions({danyat}));
    tZ72RecuperacioEntorn e = Entorn();
    EXPECT_TRUE(r.Executa(e));
    ASSERT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges.at(0).startsWith(QStringLiteral("92000:"))) << Missatges.at(0).toStdString();
    EXPECT_TRUE(r.EmpresaDesti.isEmpty());
}

// An archive of an older version (traditional zip encryption under the old built-in password)
// still restores, as does one with a user's password of this version.
TEST_P(Recuperacio, OldArchivesStillRestore)
{
    const QString nou = Copia();
    ASSERT_FALSE(nou.isEmpty());
    // The same entries written as older versions wrote an archive without a user password.
    const QString vell = Carpeta + QStringLiteral("KD_2026_0001_20200101_101010.ZIP");
    {
        tZ72ArxiuCopiaLectura lectura;
        ASSERT_TRUE(lectura.Obre(nou));
        tZ72ArxiuCopiaEscriptura escriptura;
        ASSERT_TRUE(escriptura.ObreAmbClauCompartida(vell));
        for (const QString& entrada : lectura.Entrades()) {
            QByteArray dades;
            ASSERT_TRUE(lectura.Llegeix(entrada, dades)) << lectura.Error().toStdString();
            ASSERT_TRUE(escriptura.AfegeixDades(entrada, dades));
        }
        ASSERT_TRUE(escriptura.Tanca()) << escriptura.Error().toStdString();
    }
    ASSERT_TRUE(QFile::remove(nou));
    // Traditional encryption, every entry.
    int codi = -1;
    const QString info = testsupport::RunProgram(QStringLiteral("zipinfo"), {QStringLiteral("-v"), vell}, &codi);
    EXPECT_GE(int(info.count(QRegularExpression(QStringLiteral("file security status: +encrypted")))), 3);
    EXPECT_FALSE(info.contains(QStringLiteral("unknown (99)"))) << info.left(3000).toStdString();
    context.TancaBDEmpresa();
    tZ72Recuperacio_B r(context, Opcions({vell}));
    tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
    EXPECT_EQ(PreguntesClau, 0);
    EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0005"));
    EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT COUNT(*) FROM KDZPRV")).toInt(), 2);
}

// Restored on another installation (another archive key), an archive without a user password is
// listed and asks for the key of the installation that made it: unattended it is reported as
// such (not as damaged), a wrong key is told, the right one restores it and is kept (as another
// installation's, never as this one's own, which it does not have yet), so the next archive of
// that installation asks nothing. One with a user password needs that password alone.
TEST_P(Recuperacio, AnotherInstallationsArchiveAsksForItsKey)
{
    // Two archives of one second would share a name: each put under a name of its own.
    const QString arxiu = Carpeta + QStringLiteral("KD_2026_0001_20260101_101010.ZIP");
    const QString ambClau = Carpeta + QStringLiteral("KD_2026_0002_20260102_101010.ZIP");
    ASSERT_TRUE(QFile::rename(Copia(), arxiu));
    ASSERT_TRUE(QFile::rename(Copia(QStringLiteral("usuari")), ambClau));
    const QString clauOrigen = ClauArxiuInstalacio();
    ASSERT_EQ(clauOrigen.size(), 64);
    context.TancaBDEmpresa();
    // The other installation: its own key file, its own key.
    QTemporaryDir altra;
    ASSERT_TRUE(altra.isValid());
    SetFitxerClausArxiu(altra.filePath(QStringLiteral("copias.key")));
    struct Restaura {
        ~Restaura() { SetFitxerClausArxiu(QString()); }
    } restaura;
    ASSERT_NE(ClauArxiuInstalacio(), clauOrigen);

    tZ72DadesDeThread ctx;
    const QList<tZ72ArxiuLlistat> files = OmpleLlistaArxiusCopia(Carpeta, ctx, false, QStringLiteral("TEXTOS"));
    const auto contingut = [&](const QList<tZ72ArxiuLlistat>& llista) {
        QStringList c;
        for (const tZ72ArxiuLlistat& f : llista)
            c << f.Fitxer + u'|' + f.Contingut;
        c.sort();
        return c;
    };
    EXPECT_EQ(contingut(files),
              (QStringList{QFileInfo(arxiu).fileName() + QStringLiteral("|0001 ") + DonaTextIdioma(kTextCopiaAltraInstalacio),
                           QFileInfo(ambClau).fileName() + QStringLiteral("|0002 Origen SL")}));

    {
        // Unattended: nobody to ask.
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
        r.Executa(e);
        ASSERT_EQ(Missatges.size(), 1);
        EXPECT_TRUE(Missatges.at(0).startsWith(QStringLiteral("92930:"))) << Missatges.at(0).toStdString();
        EXPECT_TRUE(r.EmpresaDesti.isEmpty());
        EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT 1 FROM KDINI")).toString(), QStringLiteral("<no existe>"));
    }
    {
        // Three wrong keys: cancelled, nothing kept.
        Missatges.clear();
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
        int preguntes = 0;
        e.PreguntaClauInstalacio = [&](const QString&, int, QString& clau) {
            ++preguntes;
            clau = QString(64, u'a');
            return true;
        };
        EXPECT_FALSE(r.Executa(e));
        EXPECT_EQ(preguntes, 3);
        EXPECT_EQ(Missatges, (QStringList{QStringLiteral("92931:") + DonaTextIdioma(kTextClauInstalacioErronia),
                                          QStringLiteral("92931:") + DonaTextIdioma(kTextClauInstalacioErronia)}));
        EXPECT_TRUE(ClauArxiuConeguda(HuellaClauArxiu(clauOrigen)).isEmpty());
    }
    {
        // A wrong key, then the right one as the supervisor reads it out (in groups, capitals).
        Missatges.clear();
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn(QString(), QStringLiteral("5"));
        QStringList textos;
        e.PreguntaClauInstalacio = [&](const QString& text, int intent, QString& clau) {
            textos << text;
            clau = intent == 1 ? QStringLiteral("no") : clauOrigen.toUpper().insert(32, u' ');
            return true;
        };
        ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
        EXPECT_EQ(textos.size(), 2);
        EXPECT_EQ(Missatges.size(), 1);
        EXPECT_EQ(r.EmpresaDesti, QStringLiteral("0005"));
        EXPECT_EQ(ValorDe(QStringLiteral("0005"), QStringLiteral("SELECT COUNT(*) FROM KDZPRV")).toInt(), 2);
        EXPECT_EQ(ClauArxiuConeguda(HuellaClauArxiu(clauOrigen)), clauOrigen);
    }
    // The key is kept as another installation's, encrypted, owner-only; this installation has no
    // key of its own until its supervisor makes one.
    QFile f(FitxerClausArxiu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray desat = f.readAll();
    EXPECT_FALSE(desat.contains(clauOrigen.toLatin1()));
    EXPECT_TRUE(desat.startsWith("otra=$aesgcm2$")) << desat.toStdString();
    EXPECT_EQ(desat.count("otra=$aesgcm2$"), 1) << desat.toStdString();
    EXPECT_FALSE(desat.contains("propia=")) << desat.toStdString();
    EXPECT_TRUE(FaltaClauArxiuInstalacio());
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(contingut(OmpleLlistaArxiusCopia(Carpeta, ctx, false, QStringLiteral("TEXTOS"))),
              (QStringList{QFileInfo(arxiu).fileName() + QStringLiteral("|0001 Origen SL"),
                           QFileInfo(ambClau).fileName() + QStringLiteral("|0002 Origen SL")}));
    {
        // The same installation's archive with a user password: no key asked now, the password is.
        Missatges.clear();
        PreguntesClau = 0;
        tZ72Recuperacio_B r(context, Opcions({ambClau}));
        tZ72RecuperacioEntorn e = Entorn(QStringLiteral("usuari"), QStringLiteral("2"));
        e.PreguntaClauInstalacio = [](const QString&, int, QString&) {
            ADD_FAILURE() << "the key was asked again";
            return false;
        };
        ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
        EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
        EXPECT_EQ(PreguntesClau, 1);
        EXPECT_EQ(ValorDe(QStringLiteral("0002"), QStringLiteral("SELECT COUNT(*) FROM KDZPRV")).toInt(), 2);
    }
}

// The users group reloads its tables in one transaction: a failure rolls everything back.
TEST_P(Recuperacio, GroupIsOneTransaction)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
    for (const char* nom : {"check_datos", "check_imagenes", "check_textoscorrespondencia", "check_documentos",
                            "correoelectronico"})
        o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("check_terminales"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("subdirdestino"), Carpeta);
    const QString arxiu = CopiaAmb(o);
    ASSERT_TRUE(QFileInfo(arxiu).fileName().startsWith(QStringLiteral("VQ_USU_ACCES_")));
    dal::Connection& comu = context.ConnexioComu();
    const auto nom = [&] {
        dal::Query q(comu, QStringLiteral("SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO = 'X'"));
        const QString n = q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : QStringLiteral("<cap>");
        q.Close();
        comu.Commit();
        return n;
    };
    const QString abans = nom();
    ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET U_NOMBRE = 'Canviat' WHERE U_CODIGO = 'X'")));
    comu.Commit();
    for (const char* pas : {"grup:USUARIOS", ""}) {
        SCOPED_TRACE(pas);
        Missatges.clear();
        tZ72Recuperacio_B r(context, Opcions({arxiu}));
        tZ72RecuperacioEntorn e = Entorn();
        const QString falla = QString::fromLatin1(pas);
        e.Falla = [falla](const QString& p) { return !falla.isEmpty() && p == falla; };
        r.Executa(e);
        if (falla.isEmpty()) {
            EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
            EXPECT_EQ(nom(), abans);
        } else {
            EXPECT_EQ(Missatges.size(), 1);
            EXPECT_EQ(nom(), QStringLiteral("Canviat"));
        }
    }
}

EMPRESA_PROVA_MOTORS(Recuperacio);

// ---- Another program on the company: a second process, as another workstation is ----

namespace {

// One posting of a till, whole in one transaction: a ticket (two lines) with its cash row, or an
// invoice with its three lines; numbered parNumero. The error's text, empty when committed.
QString Posta(dal::Connection& c, const QString& parQue, int parNumero)
{
    const QVariantMap p{{L("N"), parNumero}, {L("D"), QDate(2026, 3, 10)}};
    const auto amb = [&](int linia) {
        QVariantMap q = p;
        q.insert(L("L"), linia);
        return q;
    };
    if (!c.StartTransaction())
        return c.LastError().message;
    bool ok = true;
    const auto executa = [&](const char* sql, const QVariantMap& params) {
        ok = ok && c.ExecSQL(L(sql), params);
    };
    if (parQue == u"TIQUET") {
        for (int l = 1; l <= 2; ++l)
            executa("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_SECCION,T_VEN_CAM,T_DESCRIP,T_CANTIDAD,T_P_UNIT,"
                    "T_ACUMULAD) VALUES (:N,:L,:D,NULL,0,0,'CAFE',1,1.5,'N')",
                    amb(l));
        executa("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_NUM_DOC,J_TERMINAL,J_FECHA,J_HORA,J_IMPORTE,J_DESCRIP,"
                "J_VENDEDOR,J_MONEDA,J_ACUMULAD) VALUES (:N,1,'T',:N,'CAJA1',:D,'12:00',3,'TIQUET',0,NULL,'N')",
                p);
    } else {
        executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_NUM_PRO,F_NUM_VEN) "
                "VALUES ('C','A',:N,:D,2,NULL,NULL,NULL)", p);
        for (int l = 1; l <= 3; ++l)
            executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_CODIGO,"
                    "L_SECCION,L_NUM_CLI,L_NUM_PCL,L_NUM_PRO,L_NUM_VEN) VALUES ('C3','A',:N,:L,:D,'ENTRECOT',1,10,NULL,NULL,"
                    "NULL,NULL,NULL,NULL)",
                    amb(l));
    }
    if (ok && c.Commit())
        return {};
    QString error = c.LastError().message;
    c.Rollback();
    return error.isEmpty() ? L("error") : error.replace(u'\n', u' ');
}

}  // namespace

// Another workstation on the company: it stays attached and posts what the parent asks ("TIQUET n",
// "DOCUMENT n"), answering "FET" once committed; any other line closes its connections, and it
// says "FORA" once they are closed.
QUORVA_FILL(EstacioQuePosta)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    tZ72DadesDeThread& context = estacio.Context();
    testsupport::DiuAlPare(L("OBERTA"));
    for (QString linia = testsupport::LiniaDelPare();
         linia.startsWith(u"TIQUET ") || linia.startsWith(u"DOCUMENT "); linia = testsupport::LiniaDelPare()) {
        const QString error = Posta(context.ConnexioEmpresa(), linia.section(u' ', 0, 0), linia.section(u' ', 1).toInt());
        testsupport::DiuAlPare(error.isEmpty() ? L("FET") : L("ERROR ") + error);
    }
    context.TancaBDEmpresa();
    context.TancaBDComu();
    testsupport::DiuAlPare(L("FORA"));
}

namespace {

// The step of the database move the restore below is stopped at, and how many such steps pass first.
QString gPasAturada;
int gVegadaAturada = 0;

void AturaAlPas(const char* parPas)
{
    if (gPasAturada != QLatin1String(parPas) || --gVegadaAturada != 0)
        return;
    testsupport::DiuAlPare(L("ATURADA"));
    testsupport::LiniaDelPare();  // killed here
}

}  // namespace

// A program restoring the archive the parent names onto company 0001, stopped at step "PAS" of its
// "VEGADA"th database move (1: the company set aside, 2: the restored copy put in its place),
// where it says "ATURADA" and waits to be killed.
QUORVA_FILL(RecuperacioQueEsMata)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    tZ72DadesDeThread& context = estacio.Context();
    context.TancaBDEmpresa();
    gPasAturada = testsupport::ValorFill(L("PAS"));
    gVegadaAturada = testsupport::ValorFill(L("VEGADA")).toInt();
    SetHookPasMovimentBD(&AturaAlPas);
    tZ72Opcions o;
    const QFileInfo arxiu(testsupport::ValorFill(L("ARXIU")));
    o.fPosaValorOpcio(L("ruta"), arxiu.absolutePath() + u'/');
    o.fPosaValorOpcio(L("OP0"), arxiu.fileName());
    tZ72RecuperacioEntorn e;
    e.PreguntaEmpresaDesti = [](QString& empresa) {
        empresa = L("1");
        return true;
    };
    e.PotSubstituir = [](const QString&, const QString&) { return true; };
    e.MostraError = [](int id, const QString& text) {
        testsupport::DiuAlPare(L("ERROR %1 ").arg(id) + QString(text).replace(u'\n', u' '));
    };
    tZ72Recuperacio_B r(context, o);
    r.Executa(e);
    SetHookPasMovimentBD(nullptr);
    testsupport::DiuAlPare(L("ACABADA"));
}

namespace {

class RecuperacioServidors : public Recuperacio {
protected:
    // A whole company: the other program posts tickets and invoices, and a company's triggers
    // are counted after a swap.
    RecuperacioServidors() { fNomesTaules.clear(); }
    // The agent and the section a till's ticket names (0, as every company made by the program has).
    void PreparaTiquets()
    {
        CreaVenedorZero();
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
    }
};
class RecuperacioMySQL : public RecuperacioServidors {};

}  // namespace

// Another program attached to the destination and posting there while the restore waits: the
// restore is refused, the user told that the company is open on one more workstation; Retry
// while it stays is refused again, and the company is not touched meanwhile (its postings land
// there). Once it has left, Retry replaces the company with the archive's, as the user asked:
// what the other program posted before leaving is in the company set aside, which is kept until
// the restored company opens in its place (at the swap it holds every one of those postings), and
// no workstation is attached to either when they swap, so nothing can be posted into the one set
// aside afterwards.
TEST_P(RecuperacioServidors, AnotherProgramPostingInTheDestinationIsWaitedFor)
{
    // What the user is told, in the program's words.
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    PreparaTiquets();
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    testsupport::ProcesFill estacio(L("EstacioQuePosta"), testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X")));
    ASSERT_EQ(estacio.Resposta().toStdString(), "OBERTA") << estacio.Sortida().toStdString();
    const auto posta = [&](const QString& que) {
        estacio.Envia(que);
        return estacio.Resposta().toStdString();
    };
    ASSERT_EQ(posta(L("TIQUET 1")), "FET");
    const QString caixa = L("SELECT COUNT(*) FROM KDCAJ");
    QStringList preguntes;
    bool fora = false;
    int caixaApartada = -1;
    tZ72Recuperacio_B r(context, Opcions({arxiu}));
    tZ72RecuperacioEntorn e = Entorn(QString(), L("1"));
    e.PreguntaReintentar = [&](const QString& text) {
        preguntes << text;
        if (preguntes.size() == 1) {
            // While the question is on screen the other program goes on posting; Retry.
            EXPECT_EQ(posta(L("DOCUMENT 1")), "FET");
            EXPECT_EQ(posta(L("TIQUET 2")), "FET");
            return true;
        }
        if (!fora) {
            // Refused again: it posts once more and leaves; Retry.
            EXPECT_EQ(posta(L("TIQUET 3")), "FET");
            estacio.Envia(L("SURT"));
            EXPECT_EQ(estacio.Resposta().toStdString(), "FORA");
            EXPECT_TRUE(estacio.EsperaFi());
            fora = true;
            // Nothing of the company was touched so far.
            EXPECT_EQ(ValorDe(L("0001"), caixa).toInt(), 3);
            EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")).toInt(), 3);
        }
        // MariaDB drops a closed session from its list a moment after the client has gone.
        return preguntes.size() < 100000;
    };
    e.Falla = [&](const QString& pas) {
        if (pas == u"apartada")
            caixaApartada = ValorDe(L("0001"), caixa, L("Q8")).toInt();
        return false;
    };
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
    ASSERT_GE(preguntes.size(), 2);
    EXPECT_TRUE(fora);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(preguntes.at(i).contains(L("La empresa 0001 está abierta en 1 puesto(s) más"))) << preguntes.at(i).toStdString();
    // At the swap, the company set aside held every posting; the restored one is the archive's.
    EXPECT_EQ(caixaApartada, 3);
    EXPECT_EQ(r.EmpresaDesti, L("0001"));
    EXPECT_EQ(ValorDe(L("0001"), caixa).toInt(), 0);
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDSIIAA")).toInt(), 3);
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("KDTMP"), QString()).isEmpty());
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("Q8"), QString()).isEmpty());
}

// A program that opens the company just as the restore has found it free (between the check and
// the swap): the restore sees it all the same, asks, and replaces the company only once it has
// left; what it posted is in the company set aside at the swap, and nothing is posted into that
// one afterwards. On Firebird the company is back in its place while the user is asked, and the
// program goes on posting there; on MySQL its tables have gone aside and what it posts is refused
// out loud (no such table); the company is kept aside, never deleted, until its name is free.
TEST_P(RecuperacioServidors, AProgramOpeningTheCompanyAsTheSwapBeginsIsWaitedForToo)
{
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    PreparaTiquets();
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    std::unique_ptr<testsupport::ProcesFill> estacio;
    const auto posta = [&](const QString& que) {
        estacio->Envia(que);
        return estacio->Resposta().toStdString();
    };
    const QString caixa = L("SELECT COUNT(*) FROM KDCAJ");
    QStringList preguntes;
    bool fora = false;
    int caixaApartada = -1;
    tZ72Recuperacio_B r(context, Opcions({arxiu}));
    tZ72RecuperacioEntorn e = Entorn(QString(), L("1"));
    e.Falla = [&](const QString& pas) {
        if (pas == u"lliure" && !estacio) {
            estacio = std::make_unique<testsupport::ProcesFill>(
                L("EstacioQuePosta"), testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X")));
            EXPECT_EQ(estacio->Resposta().toStdString(), "OBERTA") << estacio->Sortida().toStdString();
            EXPECT_EQ(posta(L("TIQUET 1")), "FET");
        }
        if (pas == u"apartada")
            caixaApartada = ValorDe(L("0001"), caixa, L("Q8")).toInt();
        return false;
    };
    e.PreguntaReintentar = [&](const QString& text) {
        preguntes << text;
        if (!fora && estacio) {
            if (EsMySQL())
                EXPECT_NE(posta(L("TIQUET 2")).find("KDTIK' doesn't exist"), std::string::npos);
            else
                EXPECT_EQ(posta(L("TIQUET 2")), "FET");
            estacio->Envia(L("SURT"));
            EXPECT_EQ(estacio->Resposta().toStdString(), "FORA");
            EXPECT_TRUE(estacio->EsperaFi());
            fora = true;
        }
        return preguntes.size() < 100000;
    };
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    EXPECT_TRUE(Missatges.isEmpty()) << Missatges.join(u'\n').toStdString();
    ASSERT_TRUE(estacio);
    EXPECT_TRUE(fora);
    ASSERT_FALSE(preguntes.isEmpty());
    EXPECT_TRUE(preguntes.at(0).contains(L("La empresa 0001 está abierta en 1 puesto(s) más"))) << preguntes.at(0).toStdString();
    EXPECT_EQ(caixaApartada, EsMySQL() ? 1 : 2);
    EXPECT_EQ(ValorDe(L("0001"), caixa).toInt(), 0);
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDSIIAA")).toInt(), 3);
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("KDTMP"), QString()).isEmpty());
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("Q8"), QString()).isEmpty());
}

// A backup taken while another program posts (a ticket with its cash row and an invoice with its
// lines committed as each of their four tables is about to be read), restored onto another
// company: every invoice there has its lines and every line its invoice, every cash row its ticket
// and every ticket its cash row; the archive holds what was committed when it began.
TEST_P(RecuperacioServidors, ABackupTakenWhileAnotherProgramPostsRestoresEveryPostingWhole)
{
    PreparaTiquets();
    testsupport::ProcesFill estacio(L("EstacioQuePosta"), testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X")));
    ASSERT_EQ(estacio.Resposta().toStdString(), "OBERTA") << estacio.Sortida().toStdString();
    int postats = 0;
    const auto posta = [&] {
        ++postats;
        for (const char* que : {"TIQUET", "DOCUMENT"}) {
            estacio.Envia(L(que) + u' ' + QString::number(postats));
            EXPECT_EQ(estacio.Resposta().toStdString(), "FET") << que;
        }
    };
    for (int i = 0; i < 3; ++i)
        posta();
    tZ72Opcions o;
    o.fPosaValorOpcio(L("tipocopia"), 0);
    o.fPosaValorOpcio(L("check_datos"), L("S"));
    for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                            "correoelectronico"})
        o.fPosaValorOpcio(L(nom), L("N"));
    o.fPosaValorOpcio(L("subdirdestino"), Carpeta);
    tZ72CopiaSeguretat_B copia(context, o, false);
    tZ72CopiaSeguretatEntorn entorn;
    entorn.Progres = [](qint64) { return false; };
    entorn.MostraError = [](int, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    const QRegularExpression parella(L("\\b(KDCAJ|KDTIK|KDFAC|KDLIN)\\b"));
    entorn.PosaTaula = [&](const QString& text) {
        if (parella.match(text).hasMatch())
            posta();
    };
    ASSERT_EQ(copia.Executa(entorn), csCopiaFeta);
    ASSERT_EQ(copia.ArxiusCreats.size(), 1);
    EXPECT_EQ(postats, 7);
    estacio.Envia(L("SURT"));
    EXPECT_EQ(estacio.Resposta().toStdString(), "FORA");
    context.TancaBDEmpresa();

    tZ72Recuperacio_B r(context, Opcions(copia.ArxiusCreats));
    tZ72RecuperacioEntorn e = Entorn(QString(), L("5"));
    ASSERT_TRUE(r.Executa(e)) << Missatges.join(u'\n').toStdString();
    ASSERT_EQ(r.EmpresaDesti, L("0005"));
    const QString empresa = L("0005");
    EXPECT_EQ(Files(empresa, L("SELECT F_NUM_FAC FROM KDFAC f WHERE F_CANAL='C' AND (SELECT COUNT(*) FROM KDLIN l "
                               "WHERE l.L_CANAL='C3' AND l.L_SERIE=f.F_SERIE AND l.L_NUM_DOC=f.F_NUM_FAC) <> 3")),
              QStringList());
    EXPECT_EQ(Files(empresa, L("SELECT DISTINCT L_NUM_DOC FROM KDLIN l WHERE L_CANAL='C3' AND NOT EXISTS (SELECT 1 FROM "
                               "KDFAC f WHERE f.F_CANAL='C' AND f.F_SERIE=l.L_SERIE AND f.F_NUM_FAC=l.L_NUM_DOC)")),
              QStringList());
    EXPECT_EQ(Files(empresa, L("SELECT J_NUMERO FROM KDCAJ j WHERE J_TIPO_REG='T' AND (SELECT COUNT(*) FROM KDTIK t "
                               "WHERE t.T_NUMERO=j.J_NUM_DOC) <> 2")),
              QStringList());
    EXPECT_EQ(Files(empresa, L("SELECT DISTINCT T_NUMERO FROM KDTIK t WHERE NOT EXISTS (SELECT 1 FROM KDCAJ j "
                               "WHERE j.J_TIPO_REG='T' AND j.J_NUM_DOC=t.T_NUMERO)")),
              QStringList());
    EXPECT_EQ(ValorDe(empresa, L("SELECT COUNT(*) FROM KDCAJ")).toInt(), 3);
    EXPECT_EQ(ValorDe(empresa, L("SELECT COUNT(*) FROM KDFAC WHERE F_CANAL='C'")).toInt(), 3);
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDCAJ")).toInt(), postats);
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'")).toInt(), 3 * postats);
}

// A restore killed while MySQL moves a database, at each step where the move holds the company in
// two pieces: the triggers dropped and the tables not yet moved, or the tables moved and the
// triggers not yet made, of either move (the company set aside, the restored copy put in its
// place). The next start ends the swap, says which way, and the company in the place has every
// trigger again and nothing is left beside it.
TEST_P(RecuperacioMySQL, ARestoreKilledInTheMiddleOfAMoveIsEndedAtTheNextStart)
{
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    const QString arxiu = Copia();  // "Origen SL"
    ASSERT_FALSE(arxiu.isEmpty());
    // Stock's triggers, and two each noting the freed numbers of customers, pre-customers and suppliers.
    const int triggers = Triggers(L("0001"));
    EXPECT_EQ(triggers, 18);
    context.TancaBDEmpresa();
    struct Cas {
        const char* pas;
        int vegada;
        const char* queda;  // I_EMPRESA of 0001 afterwards
        const char* avis;
    };
    for (const Cas& cas : {Cas{"triggers", 1, "Anterior", "se ha devuelto la empresa anterior"},
                           Cas{"taules", 1, "Origen SL", "se ha completado con la empresa recuperada"},
                           Cas{"triggers", 2, "Origen SL", "se ha completado con la empresa recuperada"},
                           Cas{"taules", 2, "Origen SL", "Se ha borrado la empresa anterior apartada"}}) {
        SCOPED_TRACE(std::string(cas.pas) + ' ' + std::to_string(cas.vegada));
        {
            dal::Connection c;
            ASSERT_TRUE(context.ObraBDEmpresaDeterminada(L("KD"), L("2026"), L("1"), c));
            ASSERT_TRUE(c.ExecSQL(L("UPDATE KDINI SET I_EMPRESA = 'Anterior'")));
            ASSERT_TRUE(c.Commit());
        }
        testsupport::ProcesFill programa(L("RecuperacioQueEsMata"),
                                         testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X"),
                                                                    {{L("ARXIU"), arxiu},
                                                                     {L("PAS"), L(cas.pas)},
                                                                     {L("VEGADA"), QString::number(cas.vegada)}}));
        ASSERT_EQ(programa.Resposta().toStdString(), "ATURADA") << programa.Sortida().toStdString();
        programa.Mata();
        // The next start ends it and says so.
        bool pendent = true;
        const QStringList avisos = AcabaSubstitucionsInterrompudes(context, QString(), QString(), &pendent);
        EXPECT_FALSE(pendent);
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(avisos.at(0).contains(L(cas.avis))) << avisos.at(0).toStdString();
        EXPECT_EQ(ValorDe(L("0001"), L("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(), L(cas.queda));
        EXPECT_EQ(Triggers(L("0001")), triggers);
        EXPECT_EQ(ValorDe(L("0001"), L("SELECT I_VERPAS2 FROM KDINI")).toString().trimmed(), QString());
        EXPECT_TRUE(context.DonaLlistaEmpreses(L("Q8"), QString()).isEmpty());
        EXPECT_TRUE(context.DonaLlistaEmpreses(L("KDTMP"), QString()).isEmpty());
        EXPECT_TRUE(AcabaSubstitucionsInterrompudes(context).isEmpty());
    }
}

// MySQL: a program that opened the company just as the restore found it free keeps the company's
// old name once its tables have gone aside. The user who cancels there is told that the company was
// not replaced and comes back at the next start; once the program has left, the next start gives
// it back with what the program had posted, every trigger and nothing beside it.
TEST_P(RecuperacioMySQL, ACancelWhileTheCompanysNameIsHeldGivesItBackAtTheNextStart)
{
    ASSERT_TRUE(InstallaIdiomes(testsupport::DataFile(QStringLiteral("data/lang")), QStringLiteral("VQ"), 1));
    PreparaTiquets();
    Executa(L("UPDATE KDINI SET I_EMPRESA = 'Anterior'"));
    const int triggers = Triggers(L("0001"));
    const QString arxiu = Copia();
    ASSERT_FALSE(arxiu.isEmpty());
    context.TancaBDEmpresa();
    std::unique_ptr<testsupport::ProcesFill> estacio;
    tZ72Recuperacio_B r(context, Opcions({arxiu}));
    tZ72RecuperacioEntorn e = Entorn(QString(), L("1"));
    e.Falla = [&](const QString& pas) {
        if (pas == u"lliure" && !estacio) {
            estacio = std::make_unique<testsupport::ProcesFill>(
                L("EstacioQuePosta"), testsupport::ValorsEstacio(context, GetParam(), root.path(), L("X")));
            EXPECT_EQ(estacio->Resposta().toStdString(), "OBERTA") << estacio->Sortida().toStdString();
            estacio->Envia(L("TIQUET 1"));
            EXPECT_EQ(estacio->Resposta().toStdString(), "FET");
        }
        return false;
    };
    QStringList preguntes;
    e.PreguntaReintentar = [&](const QString& text) {
        preguntes << text;
        return false;
    };
    r.Executa(e);
    EXPECT_TRUE(r.EmpresaDesti.isEmpty());
    ASSERT_TRUE(estacio);
    ASSERT_EQ(preguntes.size(), 1);
    EXPECT_TRUE(preguntes.at(0).contains(L("está abierta en 1 puesto(s) más"))) << preguntes.at(0).toStdString();
    ASSERT_EQ(Missatges.size(), 1);
    EXPECT_TRUE(Missatges.at(0).contains(L("no se ha sustituido. Volverá a su lugar al iniciar el programa")))
        << Missatges.at(0).toStdString();
    estacio->Envia(L("SURT"));
    EXPECT_EQ(estacio->Resposta().toStdString(), "FORA");
    EXPECT_TRUE(estacio->EsperaFi());
    // The next start; MariaDB lists a closed session a moment after the client has gone, and the
    // swap waits for it.
    QStringList avisos;
    bool pendent = true;
    for (int i = 0; pendent && i < 100000; ++i)
        avisos = AcabaSubstitucionsInterrompudes(context, QString(), QString(), &pendent);
    EXPECT_FALSE(pendent) << avisos.join(u'\n').toStdString();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.at(0).contains(L("se ha devuelto la empresa anterior"))) << avisos.at(0).toStdString();
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT I_EMPRESA FROM KDINI")).toString().trimmed(), L("Anterior"));
    EXPECT_EQ(ValorDe(L("0001"), L("SELECT COUNT(*) FROM KDCAJ")).toInt(), 1);
    EXPECT_EQ(Triggers(L("0001")), triggers);
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("Q8"), QString()).isEmpty());
    EXPECT_TRUE(context.DonaLlistaEmpreses(L("KDTMP"), QString()).isEmpty());
}

EMPRESA_PROVA_SERVIDORS(RecuperacioServidors);
EMPRESA_PROVA_NOMES(RecuperacioMySQL, empresaprova::Motor::MySQL);

namespace {

// An archive with only a summary, as the list reads it.
void CreaArxiu(const QString& carpeta, const QString& nom, const QString& resum)
{
    tZ72ArxiuCopiaEscriptura a;
    ASSERT_TRUE(a.Obre(carpeta + nom, QString()));
    QByteArray bytes;
    TextACodi1252(resum, bytes);
    ASSERT_TRUE(a.AfegeixDades(QStringLiteral("Resumen.Txt"), bytes));
    ASSERT_TRUE(a.Tanca()) << a.Error().toStdString();
}

QString Resum(const QString& empresa, const QString& nom, const QString& any)
{
    return QStringLiteral("VerCpy=1.0\r\nNumeroEmpresa=%1\r\nNombreEmpresa=%2\r\nEjercicio=%3\r\n").arg(empresa, nom, any);
}

}  // namespace

// The list: malformed names dropped, other programs' archives shown but not ours, the texts
// archive always ours, the newest of each company of the year chosen by "all companies", and a
// deletion that fails keeps its row.
TEST(LlistaArxiusCopia, RowsChecksAndAllCompanies)
{
    testsupport::TempInstallRoot root;
    QString error;
    ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString c = dir.path() + u'/';
    CreaArxiu(c, QStringLiteral("KD_2026_0001_20260301_101010.ZIP"), Resum("1", "Uno", "2026"));
    CreaArxiu(c, QStringLiteral("KD_2026_0001_20260302_090000.ZIP"), Resum("1", "Uno", "2026"));
    CreaArxiu(c, QStringLiteral("KD_2025_0001_20260303_090000.ZIP"), Resum("1", "Uno", "2025"));
    CreaArxiu(c, QStringLiteral("KD_2026_0002_20260101_000000.ZIP"), Resum("2", "Dos", "2026"));
    CreaArxiu(c, QStringLiteral("PW_2026_0003_20260101_000000.ZIP"), Resum("3", "Tres", "2026"));
    CreaArxiu(c, QStringLiteral("KD_2026_0004_2026010_000000.ZIP"), Resum("4", "Corta", "2026"));
    CreaArxiu(c, QStringLiteral("KD_2026_0004_2026AB01_000000.ZIP"), Resum("4", "Letras", "2026"));
    CreaArxiu(c, QStringLiteral("KD_2026_0006_20260101_000000.ZIP"), QStringLiteral("VerCpy=1.0\r\n"));
    CreaArxiu(c, QStringLiteral("Z72_TEXT_COR_20260101_000000.ZIP"), QStringLiteral("VerCpy=1.0\r\n"));

    tZ72DadesDeThread ctx;
    const QList<tZ72ArxiuLlistat> files = OmpleLlistaArxiusCopia(c, ctx, false, QStringLiteral("TEXTOS"));
    QStringList vistes;
    int textos = -1;
    for (int i = 0; i < files.size(); ++i) {
        const tZ72ArxiuLlistat& f = files.at(i);
        if (f.Tipus == tcsCopiaSeguretat_Textos) {
            textos = i;
            continue;
        }
        vistes << f.Programa + u'|' + f.Contingut + u'|' + f.Exercici + u'|' + f.Data.toString(QStringLiteral("MMdd"))
                      + (f.Propi ? QStringLiteral("|propi") : QString());
    }
    EXPECT_EQ(vistes, (QStringList{QStringLiteral("QUORVA|0001 Uno|2026|0302|propi"),
                                   QStringLiteral("QUORVA|0001 Uno|2026|0301|propi"),
                                   QStringLiteral("QUORVA|0001 Uno|2025|0303|propi"),
                                   QStringLiteral("QUORVA|0002 Dos|2026|0101|propi"),
                                   QStringLiteral("BLINTEX|0003 Tres|2026|0101")}));
    ASSERT_GE(textos, 0);
    EXPECT_EQ(files.at(textos).Programa, QStringLiteral("TEXTOS"));
    EXPECT_TRUE(files.at(textos).Propi);
    const auto fila = [&](const QString& nom) {
        for (int i = 0; i < files.size(); ++i)
            if (files.at(i).Fitxer == nom)
                return i;
        return -1;
    };
    EXPECT_EQ(SeleccioTotesEmpreses(files, QStringLiteral("2026")),
              (QList<int>{fila(QStringLiteral("KD_2026_0001_20260302_090000.ZIP")),
                          fila(QStringLiteral("KD_2026_0002_20260101_000000.ZIP"))}));
    EXPECT_EQ(FilaPreseleccionada(files, ctx, QStringLiteral("2"), QStringLiteral("2026")),
              fila(QStringLiteral("KD_2026_0002_20260101_000000.ZIP")));
    EXPECT_EQ(FormataMidaFitxer(500), QStringLiteral("1 500  B"));
    EXPECT_EQ(FormataMidaFitxer(3 * 1024 * 1024 + 5), QStringLiteral("3   3 MB"));

    QStringList registre;
    const auto registra = [&](int tipus, const QStringList& linies, const QString&) {
        registre << QString::number(tipus) + u'|' + linies.join(u'|');
    };
    const tZ72ArxiuLlistat& esborrada = files.at(fila(QStringLiteral("KD_2026_0001_20260301_101010.ZIP")));
    EXPECT_TRUE(EsborraArxiuCopia(c, esborrada, false, registra));
    EXPECT_FALSE(QFileInfo::exists(c + esborrada.Fitxer));
    ASSERT_EQ(registre.size(), 1);
    EXPECT_TRUE(registre.at(0).startsWith(QStringLiteral("12|Empresa: 0001 Uno|Ejercicio: 2026|Fecha/Hora Origen: 01/03/26 10:10:10")))
        << registre.at(0).toStdString();
    // What cannot be deleted stays, and nothing is logged (here a folder in the archive's place).
    const QString bloquejat = c + files.at(0).Fitxer;
    ASSERT_TRUE(QFile::remove(bloquejat));
    ASSERT_TRUE(QDir().mkpath(bloquejat + QStringLiteral("/dins")));
    EXPECT_FALSE(EsborraArxiuCopia(c, files.at(0), false, registra));
    EXPECT_TRUE(QFileInfo::exists(bloquejat));
    EXPECT_EQ(registre.size(), 1);
}

// The account's server text: protocol, port and how the link is protected.
TEST(RecuperacioCorreu, ServerProtocolPortAndTls)
{
    struct Cas {
        const char* servidor;
        const char* url;
        bool tls;
    };
    for (const Cas& c : {Cas{"mail.example.com:995", "pop3s://mail.example.com:995", true},
                         Cas{"imap.example.com", "imap://imap.example.com:143/INBOX", false},
                         Cas{"IMAP.example.com:993", "imaps://IMAP.example.com:993/INBOX", true},
                         Cas{"pop.example.com:110", "pop3://pop.example.com:110", false},
                         Cas{"pop.example.com:xx", "pop3://pop.example.com:110", false},
                         Cas{"imap.example.com:zz", "imaps://imap.example.com:993/INBOX", true},
                         Cas{"mail.example.com:993", "pop3://mail.example.com:993", false}}) {
        SCOPED_TRACE(c.servidor);
        const tZ72ServidorCorreu s = DonaServidorCorreu(QString::fromLatin1(c.servidor));
        EXPECT_EQ(s.Url(), QString::fromLatin1(c.url));
        EXPECT_EQ(s.TLSImplicit, c.tls);
    }
    testsupport::TempInstallRoot root;
    EXPECT_FALSE(EsServidorRecuperacioDirecta(QStringLiteral("pop.example.com:995")));
}

// The direct-restore servers come from the setting only: none by default, then the hosts
// listed, in any case, with or without a port, separated by ";" or ",".
TEST(RecuperacioCorreu, DirectRestoreServersComeFromTheSetting)
{
    testsupport::TempInstallRoot root;
    EXPECT_FALSE(EsServidorRecuperacioDirecta(QStringLiteral("pop.example.com:995")));
    struct Cas {
        const char* valor;
        const char* servidor;
        bool directa;
    };
    for (const Cas& c : {Cas{"pop.example.com", "pop.example.com:995", true},
                         Cas{"pop.example.com", "POP.Example.COM", true},
                         Cas{"pop.example.com", "pop.example.com.evil.net:995", false},
                         Cas{"pop.example.com", "imap.example.com:993", false},
                         Cas{"\"pop.example.com;imap.example.com\"", "imap.example.com:993", true},
                         Cas{"pop.example.com;imap.example.com", "imap.example.com:993", true},
                         Cas{"pop.example.com, imap.example.com", "imap.example.com:993", true},
                         Cas{"", "pop.example.com", false}}) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.servidor);
        QFile ini(root.file(QStringLiteral("COPIAS.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[Copias]\nServidoresRecuperacionDirecta=") + c.valor + "\n");
        ini.close();
        EXPECT_EQ(EsServidorRecuperacioDirecta(QString::fromLatin1(c.servidor)), c.directa);
    }
}

// Subjects: encoded words decoded, backup rows by marker and window kind, programs mapped.
TEST(RecuperacioCorreu, SubjectsBecomeRows)
{
    EXPECT_EQ(DecodificaCapcalera(QStringLiteral("=?UTF-8?B?QEBANzJAUVVPUlZBIDAwMDEgQcORTyAoMjAyNik=?=")),
              QStringLiteral("@@@72@QUORVA 0001 AÑO (2026)"));
    EXPECT_EQ(DecodificaCapcalera(QStringLiteral("=?ISO-8859-1?Q?Copia_de_Mar=EDa?= =?UTF-8?Q?_y_m=C3=A1s?= (2026)")),
              QStringLiteral("Copia de María y más (2026)"));
    tZ72MissatgeCorreu m;
    ASSERT_TRUE(LlegeixAssumpteCorreu((DonaMarcaAssumpteCorreu(0) + QStringLiteral("PADURE 0001 BAR PEPE (2026)")), tcsCopiaSeguretat,
                                      QStringLiteral("QUORVA"), QStringLiteral("KD"), QStringLiteral("TEXTOS"), m));
    EXPECT_EQ(m.Programa, QStringLiteral("QUORVA"));
    EXPECT_EQ(m.Contingut, QStringLiteral("0001 BAR PEPE"));
    EXPECT_EQ(m.Exercici, QStringLiteral("2026"));
    EXPECT_TRUE(m.Propi);
    ASSERT_TRUE(LlegeixAssumpteCorreu((DonaMarcaAssumpteCorreu(0) + QStringLiteral("HOSKET 0002 HOTEL (2025)")), tcsCopiaSeguretat,
                                      QStringLiteral("QUORVA"), QStringLiteral("KD"), QStringLiteral("TEXTOS"), m));
    EXPECT_FALSE(m.Propi);
    ASSERT_TRUE(LlegeixAssumpteCorreu((DonaMarcaAssumpteCorreu(2) + QStringLiteral("HOSKET Textos")), tcsCopiaSeguretat, QStringLiteral("QUORVA"),
                                      QStringLiteral("KD"), QStringLiteral("TEXTOS"), m));
    EXPECT_TRUE(m.Propi);
    EXPECT_EQ(m.Programa, QStringLiteral("TEXTOS"));
    // Communications are listed only by a communications window.
    EXPECT_FALSE(LlegeixAssumpteCorreu((DonaMarcaAssumpteCorreu(5) + QStringLiteral("QUORVA 0001 X (2026)")), tcsCopiaSeguretat,
                                       QStringLiteral("QUORVA"), QStringLiteral("KD"), QString(), m));
    EXPECT_TRUE(LlegeixAssumpteCorreu((DonaMarcaAssumpteCorreu(5) + QStringLiteral("QUORVA 0001 X (2026)")), tcsComunicacions,
                                      QStringLiteral("QUORVA"), QStringLiteral("KD"), QString(), m));
    EXPECT_FALSE(LlegeixAssumpteCorreu(QStringLiteral("Hola"), tcsCopiaSeguretat, QStringLiteral("QUORVA"),
                                       QStringLiteral("KD"), QString(), m));
}

// Attachments are saved under generated names in a folder of the user's own: the sender's
// file name never becomes a path and no file there is replaced.
TEST(RecuperacioCorreu, AttachmentsSavedUnderOurOwnNames)
{
    const QString carpeta = CreaCarpetaAnnexos();
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    QStringList camins;
    for (const char* nom : {"../../x", "/etc/passwd", "copia.ZQ8", "a.b.exe.lnk2"})
        camins << DesaAnnex(carpeta, QString::fromLatin1(nom), QByteArray("dades"));
    for (const QString& c : camins) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(QFileInfo(c).absolutePath() + u'/', carpeta);
        EXPECT_TRUE(QFileInfo(c).fileName().startsWith(QStringLiteral("Q8_")));
    }
    EXPECT_TRUE(camins.at(2).endsWith(QStringLiteral(".ZQ8")));
    EXPECT_TRUE(camins.at(0).endsWith(QStringLiteral(".DAT")));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 4);
    QDir(carpeta).removeRecursively();
}
