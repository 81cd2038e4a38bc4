#include "VQ.Defs.HintAPreview.ObreDocument.h"

#include "KD.Defs.HintAPreview.ObreDocument.h"
#include "KD.Operacions.Vendes.h"
#include "VQ.Defs.HintAPreview.h"
#include "VQ.Operacions.Mestres.h"
#include "VQ.Reserves.Manteniment.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

namespace {
template <class T>
void ObreMestre(T*& parVariable, int parCodi, const QString& parClau)
{
    ObreFinestraMDIDesControl(parVariable, parCodi, nullptr);
    KDPosicionaFinestraMestre(parVariable, parClau);
}
}  // namespace

void VQHintAPreviewObreDocument(int parTaula, const QString& parClau)
{
    if (parClau.isEmpty() || !ExisteixGLOB())
        return;
    const tZ72DefTaules& taules = GLOB().ThreadPrincipal->Taules;
    const QString nom = parTaula >= 0 && size_t(parTaula) < taules.size() ? taules[size_t(parTaula)].Nom.toUpper() : QString();
    if (nom == QLatin1String("KDRME")) {
        // The day as "dd/MM/yy" and the service; the book loads that day itself.
        try {
            const QString dia = parClau.mid(6, 2) + u'/' + parClau.mid(4, 2) + u'/' + parClau.mid(2, 2);
            TVQRMMF::VQMostraReserva(dia, parClau.mid(8, 1));
        } catch (...) {
        }
    } else if (nom == QLatin1String("KDCLI"))
        ObreMestre(VQCLMF, 21014, parClau);
    else if (nom == QLatin1String("KDMCB"))
        ObreMestre(VQMCMF, 21010, parClau);
    else if (nom == QLatin1String("KDVEN"))
        ObreMestre(VQVNMF, 21012, parClau);
    else if (nom == QLatin1String("KDSEC"))
        ObreMestre(VQSEMF, 21015, parClau);
    else if (nom == QLatin1String("KDART"))
        ObreMestre(VQARMF, 21016, parClau);
    else if (parTaula == HintTaulaTiquet)
        TKDVECL::KDMostraProcesVendes(QStringLiteral("C3"), parClau.mid(1, 1).trimmed(), parClau.mid(2, 6).trimmed(),
                                      parClau.mid(8, 6).trimmed());
    else
        KDHintAPreviewObreDocument(parTaula, parClau);
}

void InstallaHintAPreviewVQ()
{
    tZ72HooksHintAPreview& h = HooksHintAPreview();
    h.OnHintAPreviewText = VQHintAPreviewText;
    h.OnHintAPreviewDades = VQHintAPreviewDades;
    h.OnHintAPreviewObreDocument = VQHintAPreviewObreDocument;
}
