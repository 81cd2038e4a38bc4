#include "Z72.Operacions.Suport.SQL.h"

#include "Z72.Core.SQL.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Util.Money.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSuportSQL, "quorva.suportsql")

namespace {

// Language texts of the console.
constexpr int TextErrorEdicio = 6700;     // a grid change was refused
constexpr int TextErrorSentencia = 6701;  // the statement failed
constexpr int TextTipusBD = 6709;         // the database radio group
constexpr int TextTitolTipusBD = 6710;    // the title of the database choice
constexpr int TextNomesSupervisor = 6711; // the console is for a supervisor only
constexpr int TextFilaNoUnica = 6712;     // an edited row is not found once
constexpr int ColorTitolTipusBD = 0xEA7500;

const QString kTipoBD = QStringLiteral("TipoBD");
const QString kPTipusBDe = QStringLiteral("pTipusBDe");

QString TexteError(int parId, const QString& parReserva)
{
    return TextIdiomaOReserva(parId, parReserva);
}

// A plain message box with the text as given.
void MostraMissatgeSimple(const QString& parTexte)
{
    MostraMissatge(parTexte, mtError, mbOK, 0, QString(), bdAceptar);
}

// Notes in the event log (and the program's log) a statement the console ran: its text only.
void AnotaSentencia(int parTipusBD, const QString& parSentencia, bool parOk)
{
    // Typed texts (a password set by hand, a customer's data) never reach the logs.
    const QString sentencia = EmmascaraLiteralsSQL(parSentencia);
    const QStringList linies{QStringLiteral("Base de datos: ") + QString::number(parTipusBD),
                             QStringLiteral("Resultado: ") + (parOk ? QStringLiteral("correcto") : QStringLiteral("error")),
                             QStringLiteral("Sentencia: ") + sentencia};
    qCInfo(lcSuportSQL).noquote() << "user" << GLOB().LUsuari() << "database" << parTipusBD
                                  << (parOk ? "ran:" : "failed:") << sentencia;
    if (OnAfegeixEsdeveniment)
        OnAfegeixEsdeveniment(TipusEsdevenimentConsolaSQL, QString::fromLatin1(TitolEsdevenimentConsolaSQL), linies);
}

// The refusal for anyone but a supervisor.
bool ComprovaSupervisor()
{
    if (PotUsarSuportSQL())
        return true;
    qCWarning(lcSuportSQL).noquote() << "SQL console refused to user" << GLOB().LUsuari();
    MostraMissatgeSimple(TexteError(TextNomesSupervisor, QStringLiteral("Sólo el supervisor de la instalación puede usar la consola SQL.")));
    return false;
}

// The statement text without one trailing ";" and blanks (the engines take one statement).
QString SenseFinal(QString parText)
{
    parText = parText.trimmed();
    while (parText.endsWith(QLatin1Char(';')))
        parText = parText.left(parText.size() - 1).trimmed();
    return parText;
}

bool EsSelect(const QString& parText)
{
    QString t = parText;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed().left(6).toUpper() == QLatin1String("SELECT");
}

}  // namespace

// The rows of one SELECT, read whole, and their editing: a changed cell is written at once with
// an UPDATE of its table by the row's key (the dictionary's primary key when the rows carry it,
// else every readable column's original value), in a transaction of its own that is rolled back
// unless exactly one row changed.
class tZ72SuportSQLModel : public QAbstractTableModel {
public:
    explicit tZ72SuportSQLModel(QObject* parent) : QAbstractTableModel(parent) {}

    dal::Connection* Connexio = nullptr;
    int TipusBD = 0;
    // Shown when a change is refused (text 6700, a blank and the database's message).
    std::function<void(const QString& parMissatge)> OnErrorEdicio;

    void Tanca()
    {
        beginResetModel();
        fCamps.clear();
        fFiles.clear();
        endResetModel();
    }

    // Runs the SELECT and keeps its rows; false with the database's message on failure.
    bool Obre(const QString& parSQL, QString& parError)
    {
        beginResetModel();
        fCamps.clear();
        fFiles.clear();
        bool ok = false;
        {
            dal::Transaction transaccio(*Connexio);
            dal::Query q(*Connexio, parSQL, &transaccio);
            ok = q.Open();
            if (ok) {
                for (int i = 0; i < q.FieldCount(); ++i)
                    fCamps.append(q.Field(i));
                while (!q.Eof()) {
                    fFiles.append(q.Row());
                    if (!q.Next())
                        break;
                }
                ok = !q.LastError().isError();
            }
            if (!ok)
                parError = q.LastError().toString();
            q.Close();
            transaccio.Commit();
        }
        if (!ok) {
            fCamps.clear();
            fFiles.clear();
        }
        endResetModel();
        return ok;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fFiles.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fCamps.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < fCamps.size())
            return fCamps.at(section).name;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const QVariant& v = fFiles.at(index.row()).at(index.column());
        if (v.isNull())
            return role == Qt::EditRole ? QVariant(QString()) : QVariant();
        if (v.metaType() == QMetaType::fromType<Money>())
            return TextDeMoneda(v.value<Money>(), fCamps.at(index.column()).scale);
        if (v.metaType().id() == QMetaType::QByteArray)
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("(BLOB)")) : QVariant();
        return v;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && EsEditable(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || !EsEditable(index.column()))
            return false;
        if (!PotUsarSuportSQL())
            return false;
        const QVariant nou = ValorAGravar(index.column(), value);
        QString error;
        if (!GravaCanvi(index.row(), index.column(), nou, error)) {
            if (OnErrorEdicio)
                OnErrorEdicio(error);
            return false;
        }
        // Read back as the database keeps it the next time the SELECT runs; meanwhile the typed value.
        fFiles[index.row()][index.column()] = nou;
        emit dataChanged(index, index);
        return true;
    }

    const dal::FieldInfo& Camp(int parCol) const { return fCamps.at(parCol); }

private:
    static QString TextDeMoneda(Money parValor, int parDecimals)
    {
        const qint64 u = parValor.units();
        const qint64 a = u < 0 ? -u : u;
        QString t = QString::number(a / Money::Scale);
        if (parDecimals > 0) {
            QString dec = QString::number(a % Money::Scale).rightJustified(4, QLatin1Char('0'));
            t += QLatin1Char('.') + dec.left(qMin(parDecimals, 4));
        }
        return u < 0 ? QLatin1Char('-') + t : t;
    }

    static bool EsBlob(const dal::FieldInfo& parCamp)
    {
        return parCamp.type == dal::FieldType::BinaryBlob || parCamp.type == dal::FieldType::TextBlob;
    }

    bool EsEditable(int parCol) const
    {
        if (parCol < 0 || parCol >= fCamps.size())
            return false;
        const dal::FieldInfo& c = fCamps.at(parCol);
        return c.type != dal::FieldType::BinaryBlob && !c.table.trimmed().isEmpty()
               && !QuotaIdentificador(Connexio->engine(), c.table.trimmed()).isEmpty()
               && !QuotaIdentificador(Connexio->engine(), c.name).isEmpty();
    }

    // The typed text as the value to bind: an empty text is NULL except in text columns, and a
    // decimal comma reads as a point.
    QVariant ValorAGravar(int parCol, const QVariant& parValor) const
    {
        const dal::FieldInfo& c = fCamps.at(parCol);
        const bool esText = c.type == dal::FieldType::Char || c.type == dal::FieldType::VarChar
                            || c.type == dal::FieldType::TextBlob;
        if (parValor.metaType().id() != QMetaType::QString)
            return parValor;
        QString t = parValor.toString();
        if (esText)
            return t;
        t = t.trimmed();
        if (t.isEmpty())
            return QVariant();
        if (c.type == dal::FieldType::Numeric || c.type == dal::FieldType::Float || c.type == dal::FieldType::Double)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        return t;
    }

    // The columns of the row's key: the dictionary's primary key of the table when every one of
    // them is among the rows' columns, else every column of the table that is not a blob.
    QList<int> ColumnesClau(const QString& parTaula) const
    {
        QList<int> r;
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        const int num = context.QuinaTaulaEs(parTaula);
        if (num >= 0) {
            const tZ72DefinicioCamps& camps = context.Taules.at(size_t(num)).DefCamps;
            bool complet = true;
            for (int i = 0; i < camps.Count(); ++i) {
                const tZ72DefinicioCamp* camp = camps.Items(i);
                if (camp->Constraints != tcPrimarykey && camp->Constraints != tcPrimaryKeyGenerator)
                    continue;
                const int col = ColumnaDe(parTaula, camp->NomCamp);
                if (col < 0) {
                    complet = false;
                    break;
                }
                r.append(col);
            }
            if (complet && !r.isEmpty())
                return r;
            r.clear();
        }
        for (int i = 0; i < fCamps.size(); ++i)
            if (!EsBlob(fCamps.at(i)) && fCamps.at(i).table.compare(parTaula, Qt::CaseInsensitive) == 0
                && !QuotaIdentificador(Connexio->engine(), fCamps.at(i).name).isEmpty())
                r.append(i);
        return r;
    }

    int ColumnaDe(const QString& parTaula, const QString& parCamp) const
    {
        for (int i = 0; i < fCamps.size(); ++i)
            if (fCamps.at(i).table.compare(parTaula, Qt::CaseInsensitive) == 0
                && fCamps.at(i).name.compare(parCamp, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool GravaCanvi(int parFila, int parCol, const QVariant& parValor, QString& parError)
    {
        const dal::Engine motor = Connexio->engine();
        const QString taula = fCamps.at(parCol).table.trimmed();
        const QList<int> clau = ColumnesClau(taula);
        if (clau.isEmpty()) {
            parError = TexteError(TextFilaNoUnica, QStringLiteral("No se encuentra una única fila a modificar."));
            return false;
        }
        QString sql = QStringLiteral("UPDATE ") + QuotaIdentificador(motor, taula) + QStringLiteral(" SET ")
                      + QuotaIdentificador(motor, fCamps.at(parCol).name) + QStringLiteral(" = :VALOR WHERE ");
        QStringList condicions;
        QList<QPair<QString, QVariant>> parametres;
        for (int k = 0; k < clau.size(); ++k) {
            const int col = clau.at(k);
            const QString nom = QuotaIdentificador(motor, fCamps.at(col).name);
            const QVariant original = fFiles.at(parFila).at(col);
            if (original.isNull()) {
                condicions << nom + QStringLiteral(" IS NULL");
            } else {
                const QString param = QStringLiteral("K") + QString::number(k);
                condicions << nom + QStringLiteral(" = :") + param;
                parametres.append({param, original});
            }
        }
        sql += condicions.join(QStringLiteral(" AND "));

        dal::Transaction transaccio(*Connexio);
        dal::Query q(*Connexio, sql, &transaccio);
        bool ok = q.SetParam(QStringLiteral("VALOR"), parValor);
        for (const auto& p : parametres)
            ok = ok && q.SetParam(p.first, p.second);
        ok = ok && q.Exec();
        if (!ok) {
            parError = q.LastError().toString();
            transaccio.Rollback();
            AnotaSentencia(TipusBD, sql, false);
            return false;
        }
        if (q.RowsAffected() != 1) {
            parError = TexteError(TextFilaNoUnica, QStringLiteral("No se encuentra una única fila a modificar."));
            transaccio.Rollback();
            AnotaSentencia(TipusBD, sql, false);
            return false;
        }
        ok = transaccio.Commit();
        if (!ok)
            parError = transaccio.LastError().toString();
        AnotaSentencia(TipusBD, sql, ok);
        return ok;
    }

    QList<dal::FieldInfo> fCamps;
    QList<QVariantList> fFiles;
};

namespace {

// SQL functions the assistant offers, common to both engines.
const QStringList& FuncionsSQL()
{
    static const QStringList funcions{
        QStringLiteral("COUNT(*)"),      QStringLiteral("SUM()"),        QStringLiteral("MIN()"),
        QStringLiteral("MAX()"),         QStringLiteral("AVG()"),        QStringLiteral("COALESCE()"),
        QStringLiteral("UPPER()"),       QStringLiteral("LOWER()"),      QStringLiteral("TRIM()"),
        QStringLiteral("SUBSTRING( FROM  FOR )"), QStringLiteral("CAST( AS )"), QStringLiteral("CURRENT_DATE"),
        QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("EXTRACT(YEAR FROM )"), QStringLiteral("CHAR_LENGTH()"),
        QStringLiteral("ABS()"),         QStringLiteral("ROUND(, )"),    QStringLiteral("NULLIF(, )")};
    return funcions;
}

// The default chooser of the assistant: the tables with their columns, and the SQL functions.
// A name comes back quoted for the engine.
QString EscullElementAssistent(TZ72SuportSQL* parFinestra, const QStringList& parTaules)
{
    QDialog d(parFinestra);
    d.setWindowTitle(QStringLiteral("F3"));
    auto* arbre = new QTreeWidget(&d);
    arbre->setHeaderHidden(true);
    const dal::Engine motor = parFinestra->Connexio() ? parFinestra->Connexio()->engine() : dal::Engine::Firebird;
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    auto* nodeTaules = new QTreeWidgetItem(arbre, {QStringLiteral("Tablas")});
    for (const QString& nom : parTaules) {
        auto* t = new QTreeWidgetItem(nodeTaules, {nom});
        t->setData(0, Qt::UserRole, QuotaIdentificador(motor, nom));
        const int num = context.QuinaTaulaEs(nom);
        if (num < 0)
            continue;
        const tZ72DefinicioCamps& camps = context.Taules.at(size_t(num)).DefCamps;
        for (int i = 0; i < camps.Count(); ++i) {
            auto* c = new QTreeWidgetItem(t, {camps.Items(i)->NomCamp});
            c->setData(0, Qt::UserRole, QuotaIdentificador(motor, camps.Items(i)->NomCamp));
        }
    }
    auto* nodeFuncions = new QTreeWidgetItem(arbre, {QStringLiteral("Funciones SQL")});
    for (const QString& f : FuncionsSQL()) {
        auto* i = new QTreeWidgetItem(nodeFuncions, {f});
        i->setData(0, Qt::UserRole, f);
    }
    nodeTaules->setExpanded(true);
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(botons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(arbre, &QTreeWidget::itemDoubleClicked, &d, [&d](QTreeWidgetItem* i) {
        if (!i->data(0, Qt::UserRole).toString().isEmpty())
            d.accept();
    });
    auto* l = new QVBoxLayout(&d);
    l->addWidget(arbre);
    l->addWidget(botons);
    d.resize(360, 480);
    if (d.exec() != QDialog::Accepted || !arbre->currentItem())
        return QString();
    return arbre->currentItem()->data(0, Qt::UserRole).toString();
}

tZ72SpeedButton* CreaBoto(QWidget* parent, const QString& nom, tZ72SpeedButtonTipusBoto tipus, tZ72TipusImatge imatge)
{
    auto* b = new tZ72SpeedButton(parent);
    b->setObjectName(nom);
    b->SetTipusBoto(tipus);
    b->SetTenirEnComptaAccelerador(false);
    b->SetTipusImatge(imatge);
    b->setFixedSize(32, 28);
    return b;
}

}  // namespace

// --- The console ---

TZ72SuportSQL::TZ72SuportSQL(QWidget* aOwner)
    : QDialog(aOwner)
{
    setObjectName(QStringLiteral("Z72SuportSQL"));
    setWindowTitle(QStringLiteral("DML SQL"));
    setProperty("HelpContext", AjudaSuportSQL);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    OnEscullElementAssistent = EscullElementAssistent;

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    QPlainTextEdit** editors[2] = {&TexteSQL1, &TexteSQL2};
    tZ72SpeedButton** executa[2] = {&SpeedButton1, &SpeedButton2};
    tZ72SpeedButton** f3[2] = {&BotoF3_1, &BotoF3_2};
    tZ72SpeedButton** f1[2] = {&BotoF1_1, &BotoF1_2};
    QTableView** reixes[2] = {&Reixa1, &Reixa2};
    tZ72SuportSQLModel** queries[2] = {&Query1, &Query2};
    QWidget** pestanyes[2] = {&TabSheet1, &TabSheet2};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* tab = new QWidget(PageControl);
        tab->setObjectName(QStringLiteral("TabSheet") + n);
        *pestanyes[i] = tab;
        auto* splitter = new QSplitter(Qt::Vertical, tab);
        auto* superior = new QWidget(splitter);
        auto* editor = new QPlainTextEdit(superior);
        editor->setObjectName(QStringLiteral("TexteSQL") + n);
        editor->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        editor->installEventFilter(this);
        *editors[i] = editor;
        *executa[i] = CreaBoto(superior, QStringLiteral("SpeedButton") + n, tZ72Indefinit, tBotoSiguiente);
        *f3[i] = CreaBoto(superior, QStringLiteral("BotoF3_") + n, tZ72TSB_F3, tBoto_F3);
        *f1[i] = CreaBoto(superior, QStringLiteral("BotoF1_") + n, tZ72TSB_F1, tBoto_F1);
        auto* columnaBotons = new QVBoxLayout;
        columnaBotons->addWidget(*executa[i]);
        columnaBotons->addWidget(*f3[i]);
        columnaBotons->addWidget(*f1[i]);
        columnaBotons->addStretch();
        auto* files = new QHBoxLayout(superior);
        files->setContentsMargins(0, 0, 0, 0);
        files->addWidget(editor);
        files->addLayout(columnaBotons);

        auto* model = new tZ72SuportSQLModel(this);
        model->OnErrorEdicio = [this](const QString& m) {
            MostraMissatgeSimple(TexteError(TextErrorEdicio, QStringLiteral("No se ha podido grabar el cambio:"))
                                 + QLatin1Char(' ') + m);
        };
        *queries[i] = model;
        auto* reixa = new QTableView(splitter);
        reixa->setObjectName(QStringLiteral("Reixa") + n);
        reixa->setModel(model);
        reixa->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
        reixa->hide();
        *reixes[i] = reixa;
        splitter->addWidget(superior);
        splitter->addWidget(reixa);
        splitter->setStretchFactor(1, 1);
        auto* l = new QVBoxLayout(tab);
        l->addWidget(splitter);
        PageControl->addTab(tab, QStringLiteral("SQL") + n);
    }
    connect(SpeedButton1, &QToolButton::clicked, this, &TZ72SuportSQL::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TZ72SuportSQL::SpeedButton2Click);
    connect(BotoF3_1, &QToolButton::clicked, this, &TZ72SuportSQL::BotoF3_1Click);
    connect(BotoF3_2, &QToolButton::clicked, this, &TZ72SuportSQL::BotoF3_1Click);

    BotoTancar = new QPushButton(TextIdiomaOReserva(242, QStringLiteral("Cancelar")), this);
    BotoTancar->setObjectName(QStringLiteral("BotoTancar"));
    BotoTancar->setAutoDefault(false);
    connect(BotoTancar, &QPushButton::clicked, this, &QDialog::reject);
    auto* peu = new QHBoxLayout;
    peu->addStretch();
    peu->addWidget(BotoTancar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl);
    l->addLayout(peu);

    // Both tabs start on the open company's database.
    TipusBD = 0;
    PageControl->setCurrentIndex(0);
    fConnexio = &GLOB().ThreadPrincipal->GetConnexioEmpresa();
    Query1->Connexio = Query2->Connexio = fConnexio;
    resize(900, 640);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TZ72SuportSQL::~TZ72SuportSQL() = default;

QPlainTextEdit* TZ72SuportSQL::EditorActiu() const
{
    return PageControl->currentIndex() == 1 ? TexteSQL2 : TexteSQL1;
}

void TZ72SuportSQL::SpeedButton1Click()
{
    Executa(0);
}

void TZ72SuportSQL::SpeedButton2Click()
{
    Executa(1);
}

void TZ72SuportSQL::Executa(int parPestanya)
{
    tZ72SuportSQLModel* query = parPestanya == 0 ? Query1 : Query2;
    QTableView* reixa = parPestanya == 0 ? Reixa1 : Reixa2;
    QPlainTextEdit* editor = parPestanya == 0 ? TexteSQL1 : TexteSQL2;
    query->Tanca();
    // The user may have changed since the window opened: checked before every run.
    if (!ComprovaSupervisor())
        return;
    if (!fConnexio || !fConnexio->Connected()) {
        reixa->hide();
        MostraMissatgeSimple(TexteError(TextErrorSentencia, QStringLiteral("Error al ejecutar la sentencia SQL:")));
        return;
    }
    const QString text = SenseFinal(editor->toPlainText());
    if (text.isEmpty())
        return;
    query->TipusBD = TipusBD;
    QString error;
    if (!EsSelect(text)) {
        reixa->hide();
        bool ok = false;
        {
            dal::Transaction transaccio(*fConnexio);
            dal::Query q(*fConnexio, text, &transaccio);
            ok = q.Exec();
            if (ok)
                ok = transaccio.Commit();
            if (!ok) {
                error = q.LastError().isError() ? q.LastError().toString() : transaccio.LastError().toString();
                transaccio.Rollback();
            }
        }
        AnotaSentencia(TipusBD, text, ok);
        if (!ok)
            MostraMissatgeSimple(TexteError(TextErrorSentencia, QStringLiteral("Error al ejecutar la sentencia SQL:"))
                                 + QLatin1Char(' ') + error);
        return;
    }
    const bool ok = query->Obre(text, error);
    AnotaSentencia(TipusBD, text, ok);
    if (!ok) {
        reixa->hide();
        // The program has no error window of its own yet: both tabs show the failure here.
        MostraMissatgeSimple(TexteError(TextErrorSentencia, QStringLiteral("Error al ejecutar la sentencia SQL:"))
                             + QLatin1Char(' ') + error);
        return;
    }
    reixa->show();
    reixa->resizeColumnsToContents();
}

QStringList TZ72SuportSQL::DonaTaulesAssistent() const
{
    QStringList r;
    for (const tZ72DefTaula& t : GLOB().ThreadPrincipal->Taules)
        if (int(t.TipusBaseDades) == TipusBD && !t.NoVisibleAConstructorExpressions)
            r << t.Nom;
    return r;
}

void TZ72SuportSQL::BotoF3_1Click()
{
    if (!OnEscullElementAssistent)
        return;
    const QString resposta = OnEscullElementAssistent(this, DonaTaulesAssistent());
    if (!resposta.isEmpty())
        InsereixAlEditorActiu(resposta);
}

void TZ72SuportSQL::InsereixAlEditorActiu(const QString& parTexte)
{
    QPlainTextEdit* editor = EditorActiu();
    QTextCursor c = editor->textCursor();
    const int posicio = qMax(c.selectionStart(), c.selectionEnd());
    c.clearSelection();
    c.setPosition(posicio);
    c.insertText(parTexte);
    editor->setTextCursor(c);
    editor->setFocus();
}

bool TZ72SuportSQL::CanviaBaseDades(int parTipusBD)
{
    if (!PotUsarSuportSQL())
        return false;
    Query1->Tanca();
    Query2->Tanca();
    Reixa1->hide();
    Reixa2->hide();
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    dal::Connection* connexio = nullptr;
    switch (parTipusBD) {
    case 0:
        connexio = &context.GetConnexioEmpresa();
        break;
    case 1:
        context.ObraBDComu();
        connexio = &context.ConnexioComu();
        break;
    case 2:
        context.ObraBDTextesiAnnexes();
        connexio = &context.ConnexioTextesiAnnexes();
        break;
    case 3:
        context.ObraBDCorrespondencia();
        connexio = &context.ConnexioCorrespondencia();
        break;
    default:
        return false;
    }
    TipusBD = parTipusBD;
    fConnexio = connexio;
    Query1->Connexio = Query2->Connexio = connexio;
    return connexio->Connected();
}

void TZ72SuportSQL::PreguntaBaseDades()
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(kPTipusBDe, TipusBD);
    tZ72Opcions respostes;
    if (MostraTractamentAmbResposta(ClasseTractament<TZ72SuportSQLPreguntaBD>(), 0, AjudaSuportSQLPreguntaBD,
                                    respostes, opcions)
        != mrOk)
        return;
    const QVariant resposta = respostes.fBuscaValorOpcio(kTipoBD);
    bool ok = false;
    const int tipus = resposta.toString().trimmed().toInt(&ok);
    if (ok)
        CanviaBaseDades(tipus);
}

bool TZ72SuportSQL::eventFilter(QObject* watched, QEvent* e)
{
    // The window sees the editors' keys first.
    if (e->type() == QEvent::KeyPress && (watched == TexteSQL1 || watched == TexteSQL2)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers tots = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F3 || k->key() == Qt::Key_F1
            || ((k->modifiers() & tots) == tots && k->key() != Qt::Key_Shift && k->key() != Qt::Key_Alt
                && k->key() != Qt::Key_Control)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TZ72SuportSQL::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers tots = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    const bool esF2 = PageControl->currentIndex() == 1;
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F3:
        (esF2 ? BotoF3_2 : BotoF3_1)->click();
        return;
    case Qt::Key_F1:
        (esF2 ? BotoF1_2 : BotoF1_1)->click();
        return;
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Control:
        break;
    default:
        if ((e->modifiers() & tots) == tots) {
            PreguntaBaseDades();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// --- The database choice ---

TZ72SuportSQLPreguntaBD::TZ72SuportSQLPreguntaBD(QObject* aOwner)
    : tZ72TrarDef(aOwner)
{
}

tZ72LisrDefArrayObjecteFormulari TZ72SuportSQLPreguntaBD::DefineixPreguntes(tZ72DadesDeThread*,
                                                                            const tZ72Opcions& parOpcionsConstants)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = TextIdiomaOReserva(TextTitolTipusBD, QStringLiteral("Base de datos de la consola SQL"));
    titol.Color = ColorTitolTipusBD;

    tZ72DialegDefObjecteFormulari tipus;
    tipus.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    tipus.Name = kTipoBD;
    tipus.TexteLabelSenseTag = TextIdiomaOReserva(
        TextTipusBD, QStringLiteral("Base de datos$Empresa$Común del programa$Común (textos y anexos)$Correspondencia"));
    tipus.NumeroColumnes = 2;
    tipus.ValorsResultatRadiooCombo = QStringLiteral("0$1$2$3");
    tipus.ItemIndexPredefinitRadiooCombo = qBound(0, parOpcionsConstants.fBuscaValorOpcio(kPTipusBDe).toInt(), 3);
    return {titol, tipus};
}

tZ72LisrDefArrayObjecteFormulari TZ72SuportSQLPreguntaBD::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

void TZ72SuportSQLPreguntaBD::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    // The console switches its connection once the answer is back.
    tZ72TrarDef::ExecutaProces(parParametres);
    parParametres.Resultat = rp_Ok;
}

bool PotUsarSuportSQL()
{
    // The installation's supervisor only: the console's connection carries the server login's
    // authority, far beyond one company, so a company's "Supervisor" group never gets it.
    return ExisteixGLOB() && GLOB().ThreadPrincipal && !GLOB().LUsuari().isEmpty() && GLOB().EsSupervisorReal();
}

int MostraSuportSQL()
{
    if (!ComprovaSupervisor())
        return 0;
    qCInfo(lcSuportSQL).noquote() << "SQL console opened by" << GLOB().LUsuari();
    return MostraFinestraModal<TZ72SuportSQL>(0);
}
