import Corvanta.App

ResultEmptyState {
    objectName: "transcriptEmptyState"
    icon: "\ue048"
    title: "전사 결과가 없습니다."
    body: "모바일 앱에서 AI 작업을 완료한 뒤 클라우드로 보내면 재생 위치에 맞춰 문장이 강조됩니다."
}
