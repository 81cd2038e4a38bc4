// The correspondence window's state page and text search over a full mail queue and text library.
// A SPOOLER of QUORVA_BENCH_SPOOLER rows (default 20,000; 200,000 for the full figure) in every
// state over three years, a third of them the user's own: opening the state page (the opening's
// attention check, then the page's filter and its first page painted), a sort by the computed
// subject column, and deleting the sendings sent or cancelled before 2025. A library of
// QUORVA_BENCH_TEXTOS texts (default 1,000; 5,000 full) in QUORVA_BENCH_CARPETES folders (default
// 200, ten top folders and the rest below them): a content search from the root through every
// folder for a word no text holds. Floors in the same run: a keyed page read of the same SPOOLER
// (the next 101 rows by number), the opening also against those rows put into a bare Qt table of
// the page's size and columns and painted, and the same text blobs read alone. On embedded Firebird and on
// the MariaDB test server (address from the file named by QUORVA_TEST_ENV; skipped when absent). The
// delete has its own floor: the queue filled again and the same rows deleted by one bare DELETE. It
// prints times and ratios; it never fails.
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"
#include "Z72.Operacions.Correspondencia_B.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The first letter of this benchmark's MariaDB databases.
const QChar kPrefixMariaDB(u'C');

const int kFiles = EntornBench("QUORVA_BENCH_SPOOLER", 20000);
const int kTextos = EntornBench("QUORVA_BENCH_TEXTOS", 1000);
const int kCarpetes = std::max(10, EntornBench("QUORVA_BENCH_CARPETES", 200));
constexpr int kDalt = 10;  // top folders; the others are spread below them

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Executa(dal::Connection& c, const QString& sql, const QVariantMap& p = {})
{
    if (c.ExecSQL(sql, p) && c.Commit())
        return true;
    std::fprintf(stderr, "  %s\n  %s\n", qPrintable(sql.left(160)), qPrintable(c.LastError().toString()));
    return false;
}

// The queue: states S (six in ten), Z, O, A and M; a day a row over 1,200 days from 2023; one
// row in five of a series; one row in three the user's own.
bool OmpleSpooler(dal::Connection& c, bool mysql)
{
    if (!Executa(c, QStringLiteral("DELETE FROM SPOOLER")))
        return false;
    if (mysql)
        return Executa(c, QStringLiteral(
            "INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_RPERSONA,S_E_MAIL,S_SMTP_S,"
            "S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_DEMPRESA,S_ASUNTO) "
            "SELECT seq, ELT(1 + seq MOD 10,'S','S','S','S','S','S','Z','O','A','M'), "
            "DATE_FORMAT(DATE_ADD('2023-01-01', INTERVAL seq MOD 1200 DAY), '%Y%m%d093005'), "
            "DATE_FORMAT(DATE_ADD('2023-01-01', INTERVAL seq MOD 1200 DAY), '%Y%m%d093005'), "
            "IF(seq MOD 5 = 0,'S','N'), 1, IF(seq MOD 3 = 0,'X','OTRO'), 'X', 'x@quorva.test', 'smtp.x:25', 'x', '', 'E', "
            "CONCAT('c', seq, '@quorva.test'), CONCAT('CLIENTE ', seq), CONCAT('Pedido ', (seq * 7919) MOD 100003) "
            "FROM seq_1_to_%1").arg(kFiles));
    return Executa(c, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D DATE; DECLARE K VARCHAR(14); BEGIN WHILE (I <= %1) DO BEGIN "
        "D = DATEADD(MOD(I, 1200) DAY TO DATE '2023-01-01'); "
        "K = EXTRACT(YEAR FROM D) || LPAD(EXTRACT(MONTH FROM D), 2, '0') || LPAD(EXTRACT(DAY FROM D), 2, '0') || '093005'; "
        "INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_RPERSONA,S_E_MAIL,S_SMTP_S,"
        "S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_DEMPRESA,S_ASUNTO) VALUES (:I, "
        "DECODE(MOD(:I, 10), 6, 'Z', 7, 'O', 8, 'A', 9, 'M', 'S'), :K, :K, IIF(MOD(:I, 5) = 0, 'S', 'N'), 1, "
        "IIF(MOD(:I, 3) = 0, 'X', 'OTRO'), 'X', 'x@quorva.test', 'smtp.x:25', 'x', '', 'E', 'c' || :I || '@quorva.test', "
        "'CLIENTE ' || :I, 'Pedido ' || MOD(:I * 7919, 100003)); "
        "I = I + 1; END END").arg(kFiles));
}

QByteArray RTF(const QString& parText)
{
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 %1\\par}").arg(parText).toLatin1());
    return doc.EscriuRTF();
}

// The library: kDalt top folders, the other folders one level below them, the texts spread
// over every folder, each a letter of about 1.5 kB.
bool OmpleTextos(dal::Connection& c)
{
    if (!Executa(c, QStringLiteral("DELETE FROM TEXTOS")))
        return false;
    QList<QStringList> carpetes;
    for (int i = 0; i < kDalt; ++i)
        carpetes << QStringList{QStringLiteral("Carpeta %1").arg(i, 2, 10, QChar(u'0'))};
    for (int i = kDalt; i < kCarpetes; ++i)
        carpetes << QStringList{carpetes.at(i % kDalt).first(), QStringLiteral("Sub %1").arg(i, 3, 10, QChar(u'0'))};
    const QString cos = QStringLiteral("le agradecemos su visita y le presentamos el men\\'fa de temporada con los platos "
                                       "de la casa, los vinos de la tierra y los postres del obrador. ")
                            .repeated(6);
    dal::Transaction t(c);
    dal::Query q(c, QStringLiteral("INSERT INTO TEXTOS (X_CARPETA1,X_CARPETA2,X_CARPETA3,X_CARPETA4,X_CARPETA5,X_NOMBRE,"
                                   "X_ACCESO,X_USUARIO,X_FECHA,X_TEXTO) VALUES (:C1,:C2,'','','',:NOM,'U','X',:F,:T)"),
                 &t);
    const auto insereix = [&](const QStringList& cami, const QString& nom, const QVariant& text) {
        q.SetParam(QStringLiteral("C1"), cami.value(0));
        q.SetParam(QStringLiteral("C2"), cami.value(1));
        q.SetParam(QStringLiteral("NOM"), nom);
        q.SetParam(QStringLiteral("F"), QDate(2026, 1, 15));
        q.SetParam(QStringLiteral("T"), text);
        if (q.Exec())
            return true;
        std::fprintf(stderr, "  texts: %s\n", qPrintable(q.LastError().message));
        return false;
    };
    for (const QStringList& cami : std::as_const(carpetes))
        if (!insereix(cami, QString(), QVariant(QMetaType(QMetaType::QByteArray))))
            return false;
    for (int i = 0; i < kTextos; ++i)
        if (!insereix(carpetes.at(i % carpetes.size()), QStringLiteral("Carta %1.RTF").arg(i, 5, 10, QChar(u'0')),
                      RTF(QStringLiteral("Estimado cliente %1: ").arg(i) + cos)))
            return false;
    return t.Commit();
}

// The floor of the queue: the next 101 rows by number after a key, the columns the page shows.
double PaginaClau(dal::Connection& c, bool mysql)
{
    const QString camps = QStringLiteral("S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_RPERSONA,S_DADDR,S_DEMPRESA,S_ASUNTO");
    const QString sql = mysql ? QStringLiteral("SELECT %1 FROM SPOOLER WHERE S_ID>:K ORDER BY S_ID LIMIT 101").arg(camps)
                              : QStringLiteral("SELECT FIRST 101 %1 FROM SPOOLER WHERE S_ID>:K ORDER BY S_ID").arg(camps);
    std::vector<double> v;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        int n = 0;
        {
            dal::Query q(c, sql);
            q.SetParam(QStringLiteral("K"), (kFiles / 9) * i);
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    ++n;
        }
        c.Commit();
        benchmark::DoNotOptimize(n);
        if (i > 0)
            v.push_back(Ms(t0));
    }
    return Mediana(v);
}

// The floor of the opening as shown: the same keyed read of the next 101 rows, parFiles of them put
// into a bare Qt table of the page's size and columns, and that table painted (as the page is).
double PaginaPintada(dal::Connection& c, bool mysql, int parFiles, int parColumnes, const QSize& parMida)
{
    const QString camps = QStringLiteral("S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_RPERSONA,S_DADDR,S_DEMPRESA,S_ASUNTO");
    const QString sql = mysql ? QStringLiteral("SELECT %1 FROM SPOOLER WHERE S_ID>:K ORDER BY S_ID LIMIT 101").arg(camps)
                              : QStringLiteral("SELECT FIRST 101 %1 FROM SPOOLER WHERE S_ID>:K ORDER BY S_ID").arg(camps);
    QTableWidget taula;
    taula.resize(parMida);
    taula.show();
    std::vector<double> v;
    for (int i = 0; i < 9; ++i) {
        taula.clear();
        const auto t0 = std::chrono::steady_clock::now();
        taula.setColumnCount(parColumnes);
        taula.setRowCount(parFiles);
        {
            dal::Query q(c, sql);
            q.SetParam(QStringLiteral("K"), (kFiles / 9) * i);
            int fila = 0;
            if (q.Open())
                for (; !q.Eof() && fila < parFiles; q.Next(), ++fila)
                    for (int col = 0; col < parColumnes; ++col)
                        taula.setItem(fila, col, new QTableWidgetItem(q.Value(col % 8).toString()));
        }
        c.Commit();
        taula.grab();
        if (i > 0)
            v.push_back(Ms(t0));
    }
    return Mediana(v);
}

// The floor of the search: the same blobs read alone.
double LlegeixBlobs(dal::Connection& c, qint64& parBytes)
{
    std::vector<double> v;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        parBytes = 0;
        {
            dal::Query q(c, QStringLiteral("SELECT X_TEXTO FROM TEXTOS WHERE (X_NOMBRE<>'')"));
            if (q.Open())
                for (; !q.Eof(); q.Next())
                    parBytes += q.Value(0).toByteArray().size();
        }
        c.Commit();
        v.push_back(Ms(t0));
    }
    return Mediana(v);
}

void Mesura(const QString& parNom, tZ72DadesDeThread& c, bool mysql)
{
    const auto tOmple = std::chrono::steady_clock::now();
    if (!OmpleSpooler(c.ConnexioCorrespondencia(), mysql) || !OmpleTextos(c.ConnexioTextesiAnnexes()))
        return;
    std::printf("  %-16s filled in %.1f s\n", qPrintable(parNom), Ms(tOmple) / 1000);
    dal::Connection& k = c.ConnexioCorrespondencia();
    const double pagina = PaginaClau(k, mysql);

    // Opening: the attention check (a user's own rows), the page's filter, its first page painted.
    tZ72PaginaEstatCorrespondencia pagina0(nullptr, nullptr);
    pagina0.ReixaEstado->SetConnection(&k);
    pagina0.resize(1000, 600);
    pagina0.show();
    std::vector<double> obrir, atencio;
    QString serie;
    for (int i = 0; i < 6; ++i) {
        pagina0.ReixaEstado->SetActive(false);
        const auto t0 = std::chrono::steady_clock::now();
        tZ72AbastEnviaments propis;
        propis.Usuari = c.LUsuari();
        serie = SerieEnviamentsAtencio(k, propis).value_or(QStringLiteral("-"));
        const double a = Ms(t0);
        pagina0.AplicaFiltreReixaEstat();
        pagina0.grab();
        if (i > 0) {
            obrir.push_back(Ms(t0));
            atencio.push_back(a);
        }
    }
    const int filesPrimera = pagina0.ReixaEstado->Model()->rowCount();
    const double pintada =
        PaginaPintada(k, mysql, filesPrimera, pagina0.ReixaEstado->Model()->columnCount(), pagina0.size());
    // A sort by the subject as shown (bound to the stored subject, no index), and back.
    std::vector<double> ordena;
    for (int i = 0; i < 4; ++i) {
        pagina0.ReixaEstado->SetColumnesOrdenades(QStringLiteral("1,4"));
        pagina0.grab();
        const auto t0 = std::chrono::steady_clock::now();
        pagina0.ReixaEstado->SetColumnesOrdenades(i % 2 ? QStringLiteral("-8") : QStringLiteral("8"));
        pagina0.grab();
        if (i > 0)
            ordena.push_back(Ms(t0));
    }
    pagina0.ReixaEstado->SetActive(false);

    // The content search through every folder for a word no text holds.
    tZ72Correspondencia_B b(&c);
    b.PosaUsuari(c.LUsuari(), true, true);
    std::vector<double> cerca;
    int coincidents = 0, carpetesVistes = 0;
    for (int i = 0; i < 3; ++i) {
        tZ72CercaTextos s(b);
        carpetesVistes = 0;
        const auto t0 = std::chrono::steady_clock::now();
        s.Inicia({}, QStringLiteral("zzqq"), true, true);
        coincidents = 0;
        while (!s.Seguent([&carpetesVistes](const QString&) { return ++carpetesVistes > 0; }).isEmpty())
            ++coincidents;
        cerca.push_back(Ms(t0));
    }
    qint64 bytes = 0;
    const double blobs = LlegeixBlobs(c.ConnexioTextesiAnnexes(), bytes);

    // Deleting the sendings sent or cancelled before 2025.
    qint64 esborrats = 0;
    QString error;
    const auto t0 = std::chrono::steady_clock::now();
    tZ72AbastEnviaments supervisor;
    supervisor.SupervisorReal = true;
    const bool esborrat = EsborraEnviamentsAntics(k, supervisor, QDate(2025, 1, 1), &error, &esborrats);
    const double esborra = Ms(t0);
    if (!esborrat)
        std::fprintf(stderr, "  deletion: %s\n", qPrintable(error));
    // Its floor: the same rows, the queue filled again, deleted by one bare statement.
    double esborraTerra = 0;
    qint64 esborratsTerra = 0;
    if (OmpleSpooler(k, mysql)) {
        const auto t1 = std::chrono::steady_clock::now();
        if (k.ExecSQL(QStringLiteral("DELETE FROM SPOOLER WHERE S_ESTADO IN ('S','Z') AND S_DIAHORA<:LIMIT"),
                      {{QStringLiteral("LIMIT"), QStringLiteral("20250101")}})) {
            esborratsTerra = k.RowsAffected();
            if (!k.AutoCommit())
                k.Commit();
            esborraTerra = Ms(t1);
        } else
            std::fprintf(stderr, "  floor deletion: %s\n", qPrintable(k.LastError().toString()));
    }

    const double o = Mediana(obrir), a = Mediana(atencio), s = Mediana(ordena), t = Mediana(cerca);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("  %-16s keyed page read of 101 rows  %9.2f ms\n", qPrintable(parNom), pagina);
    std::printf("  %-16s open the state page          %9.2f ms  x%.1f   (attention: %s, first page %d rows)\n", "", o,
                ratio(o, pagina), qPrintable(serie), filesPrimera);
    std::printf("  %-16s   against the same rows read and painted by a bare table of the page's size  %.2f ms  x%.1f\n",
                "", pintada, ratio(o, pintada));
    std::printf("  %-16s   of it the attention check  %9.2f ms  x%.1f\n", "", a, ratio(a, pagina));
    std::printf("  %-16s sort by the shown subject    %9.2f ms  x%.1f\n", "", s, ratio(s, pagina));
    std::printf("  %-16s delete old sendings          %9.2f ms  x%.1f of one bare DELETE of the same rows (%.2f ms)   "
                "(%lld rows; floor %lld)\n",
                "", esborra, ratio(esborra, esborraTerra), esborraTerra, static_cast<long long>(esborrats),
                static_cast<long long>(esborratsTerra));
    std::printf("  %-16s content search, %d texts     %9.2f ms  x%.1f of the blobs read alone (%.2f ms, %lld kB); "
                "%d folders, %d found\n",
                "", kTextos, t, ratio(t, blobs), blobs, static_cast<long long>(bytes / 1024), carpetesVistes, coincidents);
    std::fflush(stdout);
    Executa(k, QStringLiteral("DELETE FROM SPOOLER"));
    Executa(c.ConnexioTextesiAnnexes(), QStringLiteral("DELETE FROM TEXTOS"));
}

bool ObreBases(tZ72DadesDeThread& c)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    return c.ObraBDComu() && c.ObraBDCorrespondencia() && c.ObraBDTextesiAnnexes();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto arrel = ArrelBench();
    {
        tZ72GLOBInstancia glob;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        glob->SetPrograma(QStringLiteral("QUORVA"));
        std::printf("State page over %d queued sendings and content search over %d texts in %d folders (same run; "
                    "supervisor: %s):\n",
                    kFiles, kTextos, kCarpetes, glob->EsSupervisor() ? "yes" : "no");
        if (ObreBases(*glob->ThreadPrincipal))
            Mesura(QStringLiteral("FirebirdEmbedded"), *glob->ThreadPrincipal, false);
        else
            std::fprintf(stderr, "Firebird bases not opened\n");
        const QString ip = IPServidorMariaDBBench(kPrefixMariaDB);
        if (!ip.isEmpty()) {
            auto c = std::make_unique<tZ72DadesDeThread>(glob->ThreadPrincipal->Identitat());
            c->Engine = te_MySql;
            c->IPServidor = ip;
            EsborraBasesMariaDBBench(c->IPServidor, kPrefixMariaDB);
            if (ObreBases(*c))
                Mesura(QStringLiteral("MariaDB"), *c, true);
            else
                std::fprintf(stderr, "MariaDB bases not opened\n");
            c->TancaBDCorrespondencia();
            c->TancaBDComu();
            EsborraBasesMariaDBBench(c->IPServidor, kPrefixMariaDB);
        }
        glob->ThreadPrincipal->TancaBDCorrespondencia();
    }
    benchmark::Shutdown();
    return 0;
}
