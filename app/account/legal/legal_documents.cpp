#include "legal_documents.h"

#include <QVariantMap>

namespace legal_documents {

QString termsTitle()
{
    return QStringLiteral("이용약관");
}

QList<TermsClause> termsClauses()
{
    return {
        {QStringLiteral("1. 서비스 이용"),
         QStringLiteral("CORVANTA AI는 지원되는 코르반타 녹음기와 모바일·데스크톱 앱을 통해 녹음 관리, 재생, 편집, AI 전사, "
                        "번역, 요약, 마인드맵, AI 노트, 클라우드 저장, 데스크톱 연동, 공유 링크 기능을 제공합니다. 회원은 "
                        "본 약관과 관련 법령에 따라 서비스를 이용해야 합니다.")},
        {QStringLiteral("2. 계정 및 제품 연결"),
         QStringLiteral("회원은 자신의 계정에 녹음기를 연결해 사용할 수 있습니다. 제품을 연결하면 정품 인증, 품질 보증, "
                        "고객 서비스 제공과 부정 사용 방지를 위해 제품의 시리얼 번호, 등록일과 소유 시작일이 계정에 "
                        "기록됩니다.")},
        {QStringLiteral("3. 클라우드 및 AI 기능"),
         QStringLiteral("녹음 파일과 AI 결과는 회원이 클라우드 저장, 데스크톱 연동, 공유 또는 AI 기능을 선택해 실행한 "
                        "경우에만 서버와 계정의 클라우드 저장 공간으로 전송됩니다. AI 전사·번역·요약 결과의 정확도는 "
                        "녹음 환경, 음질, 말하는 사람의 수 등 녹음 조건에 따라 달라질 수 있습니다.")},
        {QStringLiteral("4. 공유 및 사용 제한"),
         QStringLiteral("회원이 외부 공유 링크를 만들면 링크를 가진 사람은 회원이 선택한 범위 안에서 녹음과 결과를 보거나 "
                        "내려받을 수 있습니다. 안정적인 서비스 제공을 위해 계정별 AI 작업의 횟수나 시간에 제한이 적용될 "
                        "수 있습니다.")},
        {QStringLiteral("5. 맴버쉽 결제, 해지 및 환불"),
         QStringLiteral("유료 맴버쉽은 회원이 선택한 결제 주기마다 자동으로 갱신·결제됩니다. 해지하더라도 이미 결제한 이용 "
                        "기간이 끝날 때까지 맴버쉽을 이용할 수 있으며, 다음 결제일부터 자동 결제가 중지됩니다. 갱신 결제가 "
                        "최대 3회 실패하면 맴버쉽이 종료될 수 있습니다. 무료 등급으로 돌아가면 클라우드 저장 공간은 무료 "
                        "한도인 100MB로 줄어들며, 한도를 넘는 데이터는 사전 안내 후 유예 기간이 지나면 삭제될 수 있습니다. "
                        "녹음기 기기에 저장된 녹음은 영향을 받지 않습니다. 환불은 결제 후 7일 이내이고 AI 작업 또는 AI 노트 "
                        "사용 이력이 없는 경우에만 가능하며, 전자상거래 등에서의 소비자보호에 관한 법률이 정한 예외는 그에 "
                        "따릅니다.")},
        {QStringLiteral("6. 금지 행위"),
         QStringLiteral("다른 사람의 동의 없이 그 사람의 개인정보나 음성을 녹음하거나 업로드·공유해서는 안 됩니다. 앱과 "
                        "기기 사이의 통신을 변조하거나 우회하는 행위도 금지됩니다.")},
        {QStringLiteral("7. 서비스 변경"),
         QStringLiteral("회사는 보안, 서비스 품질 또는 법령상의 이유로 서비스의 기능을 변경하거나 일부 기능의 이용을 제한할 "
                        "수 있습니다.")},
    };
}

QString privacyTitle()
{
    return QStringLiteral("개인정보 처리방침");
}

QString privacyIntro()
{
    return QStringLiteral("CORVANTA는 사용자의 개인정보를 안전하게 보호하고, 필요한 범위 안에서만 처리하기 위해 노력합니다.");
}

QList<PrivacySection> privacySections()
{
    // The operator's details are the build's configuration.
    const QString operatorName = QStringLiteral(CORVANTA_OPERATOR_NAME);
    const QString operatorAddress = QStringLiteral(CORVANTA_OPERATOR_ADDRESS);
    const QString privacyTeam = QStringLiteral(CORVANTA_PRIVACY_TEAM);
    const QString privacyEmail = QStringLiteral(CORVANTA_PRIVACY_EMAIL);
    return {
        {QStringLiteral("1. 수집하는 개인정보"),
         {QStringLiteral("회사는 서비스 제공을 위해 다음 개인정보를 수집합니다."),
          QStringLiteral("계정 정보: 이메일 주소, 이름, 프로필 사진, 로그인 방식"),
          QStringLiteral("제품 정보: 녹음기 모델명, 시리얼 번호, 등록일, 소유 시작일"),
          QStringLiteral("녹음 정보: 회원이 올린 녹음 파일과 그 제목, 길이, 녹음 일시"),
          QStringLiteral("AI 결과 정보: 전사문, 번역, 요약, 마인드맵, AI 노트"),
          QStringLiteral("공유 정보: 공유 링크와 그 공유 범위, 만료 일시"),
          QStringLiteral("서비스 이용 정보: 접속 기록, 기기와 앱 정보, 맴버쉽 결제 내역, AI 사용 이력")}},
        {QStringLiteral("2. 수집 및 이용 목적"),
         {QStringLiteral("회원 가입, 본인 확인, 프로필 관리와 맴버쉽 운영"),
          QStringLiteral("제품 정품 인증과 품질 보증 서비스 제공"),
          QStringLiteral("클라우드 저장과 데스크톱 연동 제공"),
          QStringLiteral("AI 전사·번역·요약·마인드맵·AI 노트 기능 제공"),
          QStringLiteral("공유 링크 생성과 관리"),
          QStringLiteral("고객 지원, 문의 응대와 부정 이용 방지")}},
        {QStringLiteral("3. 음성 데이터 및 AI 결과 처리"),
         {QStringLiteral("녹음은 기본적으로 회원의 기기 또는 녹음기에만 저장됩니다."),
          QStringLiteral("회원이 AI 기능, 클라우드 저장, 데스크톱 연동 또는 공유를 선택해 실행한 경우에만 녹음이 서버로 "
                         "전송됩니다."),
          QStringLiteral("AI 처리를 위해 임시로 올린 파일은 처리가 끝난 뒤 삭제될 수 있습니다."),
          QStringLiteral("클라우드에 저장한 녹음과 AI 결과는 회원이 삭제할 때까지 회원의 클라우드 저장 공간에 "
                         "보관됩니다.")}},
        {QStringLiteral("4. 보유 및 이용 기간"),
         {QStringLiteral("계정 정보: 회원 탈퇴 시까지"),
          QStringLiteral("제품 정보: 제품 연결 해제 또는 회원 탈퇴 시까지"),
          QStringLiteral("녹음과 AI 결과: 회원이 삭제하거나 탈퇴할 때까지"),
          QStringLiteral("공유 링크: 만료되거나 회원이 삭제할 때까지"),
          QStringLiteral("접속 기록: 수집일로부터 1년"),
          QStringLiteral("결제와 계약 기록: 전자상거래 등에서의 소비자보호에 관한 법률 등 관련 법령이 정한 기간")}},
        {QStringLiteral("5. 개인정보 처리 위탁"),
         {QStringLiteral("회사는 회원 인증, 데이터베이스와 파일 저장을 위해 외부 클라우드 인프라를 이용합니다."),
          QStringLiteral("AI 전사·번역·요약 처리를 위해 외부 AI 처리 서비스를 이용합니다."),
          QStringLiteral("서비스 서버는 외부 클라우드 인프라에서 운영됩니다."),
          QStringLiteral("위탁 업체나 위탁 업무가 바뀌면 앱 공지와 본 방침을 통해 알려드립니다.")}},
        {QStringLiteral("6. 개인정보 수집 방법"),
         {QStringLiteral("앱을 설치하고 처음 실행할 때 기기와 앱 정보가 수집됩니다."),
          QStringLiteral("회원 가입, 로그인, 프로필 편집, 제품 연결 과정에서 회원이 입력하거나 선택한 정보가 "
                         "수집됩니다."),
          QStringLiteral("AI 기능, 클라우드 저장, 데스크톱 연동, 공유 기능을 이용할 때 해당 녹음과 결과가 수집됩니다.")}},
        {QStringLiteral("7. 이용자의 권리"),
         {QStringLiteral("회원은 앱에서 언제든지 자신의 개인정보를 열람하고 정정할 수 있습니다."),
          QStringLiteral("회원은 앱에서 녹음, AI 결과, 공유 링크를 삭제하거나 회원 탈퇴를 요청할 수 있습니다."),
          QStringLiteral("앱을 삭제해도 서버에 저장된 정보는 삭제되지 않습니다. 삭제를 원하면 앱에서 직접 삭제하거나 "
                         "탈퇴를 요청해주세요."),
          QStringLiteral("회원은 개인정보 처리의 정지를 요구할 수 있습니다."),
          QStringLiteral("권리 행사에 대한 회사의 조치에 이의가 있으면 아래 분쟁 해결 기관에 구제를 요청할 수 "
                         "있습니다.")}},
        {QStringLiteral("8. 개인정보 처리방침 변경"),
         {QStringLiteral("본 개인정보 처리방침은 법령, 정책 또는 서비스의 변경에 따라 바뀔 수 있습니다."),
          QStringLiteral("변경 내용은 시행 전에 앱 공지를 통해 미리 알려드립니다.")}},
        {QStringLiteral("9. 개인정보 보호책임자 및 문의"),
         {QStringLiteral("운영자: ") + operatorName, QStringLiteral("주소: ") + operatorAddress,
          QStringLiteral("담당 부서: ") + privacyTeam, QStringLiteral("이메일: ") + privacyEmail,
          QStringLiteral("개인정보 보호에 관한 문의는 위 연락처로 보내주시면 신속하게 답변드리겠습니다.")}},
        {QStringLiteral("10. 개인정보 분쟁 해결"),
         {QStringLiteral("개인정보 침해에 대한 신고나 분쟁 조정이 필요하면 아래 기관에 문의할 수 있습니다."),
          QStringLiteral("개인정보침해 신고센터: privacy.kisa.or.kr / 국번 없이 118"),
          QStringLiteral("개인정보 분쟁조정위원회: www.kopico.go.kr / 1833-6972")}},
    };
}

} // namespace legal_documents

QVariantList LegalDocuments::termsSections() const
{
    QVariantList sections;
    for (const TermsClause &clause : legal_documents::termsClauses())
        sections.append(QVariantMap{{QStringLiteral("title"), clause.title},
                                    {QStringLiteral("paragraphs"), QStringList{clause.body}}});
    return sections;
}

QVariantList LegalDocuments::privacySections() const
{
    QVariantList sections;
    for (const PrivacySection &section : legal_documents::privacySections())
        sections.append(QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("paragraphs"), section.lines}});
    return sections;
}
