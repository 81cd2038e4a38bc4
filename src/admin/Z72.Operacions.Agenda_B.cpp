#include "Z72.Operacions.Agenda_B.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"

namespace {

const QString kCampAgenda = QStringLiteral("I_AGENDA");

}  // namespace

bool CalMostrarAgendaEnObrirEmpresa(const QString& parAgenda)
{
    const QString t = parAgenda.trimmed();
    return !t.isEmpty() && t != QLatin1String(".");
}

tZ72Opcions OpcionsInformeAgenda(const QString& parText)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72AGE01"));
    opcions.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    QString text = parText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList linies = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    opcions.fPosaValorOpcio(QStringLiteral("NUMERO_LINEAS"), int(linies.size()));
    for (int i = 0; i < linies.size(); ++i)
        opcions.fPosaValorOpcio(QStringLiteral("LINEA ") + QString::number(i + 1), linies.at(i));
    return opcions;
}

TZ72Agenda_B::TZ72Agenda_B(QObject* aOwner, tZ72DadesDeThread* parContext)
    : QObject(aOwner), fContext(parContext ? parContext : GLOB().ThreadPrincipal.get())
{
    const QString nom = fContext->NomTaulaINI();
    const int i = fContext->QuinaTaulaEs(nom);
    fTaula = std::make_unique<tZ72Taula>(fContext->ConnexioEmpresa(), i >= 0 ? &fContext->Taules.at(size_t(i)) : nullptr);
    fTaula->TableName = nom;
    fTaula->Open();
}

TZ72Agenda_B::~TZ72Agenda_B()
{
    if (fTaula)
        fTaula->Close();
}

QString TZ72Agenda_B::CarregaDades()
{
    fTaula->Refresh();
    if (fTaula->RecordCount() == 0 || fTaula->FieldIndex(kCampAgenda) < 0)
        return QString();
    const QVariant v = fTaula->FieldByName(kCampAgenda);
    if (v.isNull())
        return QString();
    // A memo is a binary blob holding the text in the program's single-byte character set.
    return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
}

void TZ72Agenda_B::GravaDades(const QString& parText)
{
    // Stored as the bytes of the single-byte character set on every engine, so that every
    // reader of the company settings gets the same text; what that set cannot hold is refused,
    // never changed silently.
    for (const QChar c : parText)
        if (c.unicode() > 0xFF)
            throw Exception(QStringLiteral("El texto contiene un carácter que no se puede guardar: %1").arg(c));
    fTaula->Refresh();
    if (fTaula->RecordCount() == 0)
        throw Exception(QStringLiteral("No existe la fila de datos de la empresa (%1).").arg(fTaula->TableName));
    fTaula->First();
    fTaula->Edit();
    try {
        fTaula->SetFieldByName(kCampAgenda, parText.toLatin1());
        fTaula->Post();
    } catch (...) {
        fTaula->Cancel();
        throw;
    }
    fContext->RefrescaValorsTaulaINI();
}
