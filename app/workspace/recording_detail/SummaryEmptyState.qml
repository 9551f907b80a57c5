import Corvanta.App

ResultEmptyState {
    objectName: "summaryEmptyState"
    icon: "\ue26c"
    title: "요약 결과가 없습니다."
    body: "AI 요약이 연결되면 핵심 요약과 결정 사항을 이 영역에서 확인합니다."
}
