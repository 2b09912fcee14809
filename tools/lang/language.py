# Source of content/refdata/language.txt: the English key and its translations.
# Run `python3 tools/lang/language.py` after editing; it rewrites the table.
import os
COLS = ["CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT", "RU", "TH", "TR", "VI", "ZH_TW"]

UI = {
"Speed Boost": ["速度加成", "Tempo-Boost", "Turbo de velocidad", "Boost de vitesse", "Dorongan Kecepatan", "Turbo velocità", "スピードブースト", "속도 부스트", "Turbo de velocidade", "Ускорение", "บูสต์ความเร็ว", "Hız Takviyesi", "Tăng tốc", "速度加成"],
"Level {0}": ["等级 {0}", "Stufe {0}", "Nivel {0}", "Niveau {0}", "Level {0}", "Livello {0}", "レベル {0}", "레벨 {0}", "Nível {0}", "Уровень {0}", "เลเวล {0}", "Seviye {0}", "Cấp {0}", "等級 {0}"],
"Upgrade all grill to level {0} first!": ["请先将所有烤架升到 {0} 级！", "Bring erst alle Grills auf Stufe {0}!", "¡Primero sube todas las parrillas al nivel {0}!", "Améliorez d'abord tous les grills au niveau {0} !", "Tingkatkan semua panggangan ke level {0} dulu!", "Prima porta tutte le griglie al livello {0}!", "まずすべてのグリルをレベル{0}にしよう！", "먼저 모든 그릴을 {0}레벨까지 올리세요!", "Primeiro leve todas as grelhas ao nível {0}!", "Сначала улучшите все грили до уровня {0}!", "อัปเกรดเตาย่างทั้งหมดให้ถึงเลเวล {0} ก่อน!", "Önce tüm ızgaraları {0}. seviyeye yükselt!", "Hãy nâng mọi bếp nướng lên cấp {0} trước!", "請先將所有烤架升到 {0} 級！"],
"Coming soon": ["敬请期待", "Demnächst", "Próximamente", "Bientôt", "Segera hadir", "Prossimamente", "近日公開", "곧 공개", "Em breve", "Скоро", "เร็ว ๆ นี้", "Çok yakında", "Sắp ra mắt", "敬請期待"],
"Upgrade": ["升级", "Verbessern", "Mejorar", "Améliorer", "Tingkatkan", "Migliora", "アップグレード", "업그레이드", "Melhorar", "Улучшить", "อัปเกรด", "Yükselt", "Nâng cấp", "升級"],
"Free Cash": ["免费金币", "Gratis-Münzen", "Dinero gratis", "Argent gratuit", "Uang Gratis", "Soldi gratis", "無料コイン", "무료 코인", "Dinheiro grátis", "Бесплатные монеты", "เงินฟรี", "Bedava Para", "Tiền miễn phí", "免費金幣"],
"COLLECT": ["领取", "EINSAMMELN", "RECOGER", "RÉCUPÉRER", "AMBIL", "RISCUOTI", "受け取る", "받기", "COLETAR", "ЗАБРАТЬ", "รับ", "TOPLA", "NHẬN", "領取"],
"COLLECT x2": ["双倍领取", "x2 EINSAMMELN", "RECOGER x2", "RÉCUPÉRER x2", "AMBIL x2", "RISCUOTI x2", "2倍で受け取る", "2배 받기", "COLETAR x2", "ЗАБРАТЬ x2", "รับ x2", "x2 TOPLA", "NHẬN x2", "雙倍領取"],
"Offline Income": ["离线收益", "Offline-Einnahmen", "Ganancias sin conexión", "Revenus hors ligne", "Pendapatan Offline", "Guadagni offline", "オフライン収益", "오프라인 수익", "Renda offline", "Доход офлайн", "รายได้ออฟไลน์", "Çevrimdışı Gelir", "Thu nhập ngoại tuyến", "離線收益"],
"Speed x{0}": ["速度 x{0}", "Tempo x{0}", "Velocidad x{0}", "Vitesse x{0}", "Kecepatan x{0}", "Velocità x{0}", "スピード x{0}", "속도 x{0}", "Velocidade x{0}", "Скорость x{0}", "ความเร็ว x{0}", "Hız x{0}", "Tốc độ x{0}", "速度 x{0}"],
"Speed up for {0} min!": ["加速 {0} 分钟！", "{0} Min. lang schneller!", "¡Más rápido durante {0} min!", "Plus rapide pendant {0} min !", "Lebih cepat selama {0} menit!", "Più veloce per {0} min!", "{0}分間スピードアップ！", "{0}분 동안 속도 증가!", "Mais rápido por {0} min!", "Ускорение на {0} мин!", "เร็วขึ้น {0} นาที!", "{0} dk boyunca hızlan!", "Tăng tốc trong {0} phút!", "加速 {0} 分鐘！"],
"Already max time": ["已达最长时间", "Maximale Dauer erreicht", "Ya tienes el tiempo máximo", "Durée maximale atteinte", "Sudah waktu maksimum", "Durata massima raggiunta", "すでに最大時間です", "이미 최대 시간입니다", "Tempo máximo atingido", "Уже максимальное время", "ถึงเวลาสูงสุดแล้ว", "Zaten en uzun süre", "Đã đạt thời gian tối đa", "已達最長時間"],
"No Ad Ready!": ["暂无可播放的广告！", "Keine Werbung bereit!", "¡No hay anuncios disponibles!", "Aucune pub disponible !", "Iklan belum tersedia!", "Nessun annuncio pronto!", "広告の準備ができていません！", "준비된 광고가 없습니다!", "Nenhum anúncio pronto!", "Реклама пока недоступна!", "ยังไม่มีโฆษณาพร้อม!", "Hazır reklam yok!", "Chưa có quảng cáo!", "暫無可播放的廣告！"],
"Upgrades": ["升级", "Upgrades", "Mejoras", "Améliorations", "Peningkatan", "Potenziamenti", "アップグレード", "업그레이드", "Melhorias", "Улучшения", "อัปเกรด", "Yükseltmeler", "Nâng cấp", "升級"],
"Renovate": ["翻新", "Renovieren", "Renovar", "Rénover", "Renovasi", "Ristruttura", "改装", "리모델링", "Reformar", "Ремонт", "รีโนเวท", "Yenile", "Cải tạo", "翻新"],
"Renovate your restaurant and open a new grill!": ["翻新餐厅，开一家新烤肉店！", "Renoviere dein Restaurant und eröffne einen neuen Grill!", "¡Renueva tu restaurante y abre una nueva parrilla!", "Rénovez votre restaurant et ouvrez un nouveau grill !", "Renovasi restoranmu dan buka panggangan baru!", "Ristruttura il ristorante e apri una nuova griglieria!", "レストランを改装して新しいグリルを開こう！", "식당을 리모델링하고 새 그릴을 여세요!", "Reforme seu restaurante e abra uma nova churrascaria!", "Отремонтируйте ресторан и откройте новый гриль!", "รีโนเวทร้านแล้วเปิดร้านย่างใหม่!", "Restoranını yenile, yeni bir ızgara aç!", "Cải tạo nhà hàng và mở quán nướng mới!", "翻新餐廳，開一家新烤肉店！"],
"Settings": ["设置", "Einstellungen", "Ajustes", "Paramètres", "Pengaturan", "Impostazioni", "設定", "설정", "Configurações", "Настройки", "การตั้งค่า", "Ayarlar", "Cài đặt", "設定"],
"Unlock": ["解锁", "Freischalten", "Desbloquear", "Débloquer", "Buka", "Sblocca", "解放", "잠금 해제", "Desbloquear", "Открыть", "ปลดล็อก", "Kilidi Aç", "Mở khóa", "解鎖"],
"MAX": ["满级", "MAX", "MÁX", "MAX", "MAKS", "MAX", "MAX", "최대", "MÁX", "МАКС", "สูงสุด", "MAKS", "TỐI ĐA", "滿級"],
"Music": ["音乐", "Musik", "Música", "Musique", "Musik", "Musica", "音楽", "음악", "Música", "Музыка", "เพลง", "Müzik", "Nhạc", "音樂"],
"Sound": ["音效", "Sound", "Sonido", "Son", "Suara", "Suoni", "効果音", "효과음", "Som", "Звуки", "เสียง", "Ses", "Âm thanh", "音效"],
"Vibration": ["震动", "Vibration", "Vibración", "Vibration", "Getar", "Vibrazione", "振動", "진동", "Vibração", "Вибрация", "การสั่น", "Titreşim", "Rung", "震動"],
"Language": ["语言", "Sprache", "Idioma", "Langue", "Bahasa", "Lingua", "言語", "언어", "Idioma", "Язык", "ภาษา", "Dil", "Ngôn ngữ", "語言"],
"Income x2": ["收益 x2", "Einnahmen x2", "Ganancias x2", "Revenus x2", "Pendapatan x2", "Guadagni x2", "収益 x2", "수익 x2", "Renda x2", "Доход x2", "รายได้ x2", "Gelir x2", "Thu nhập x2", "收益 x2"],
"Boost": ["加成", "Boost", "Turbo", "Boost", "Dorongan", "Turbo", "ブースト", "부스트", "Turbo", "Буст", "บูสต์", "Takviye", "Tăng cường", "加成"],
"All upgrades bought!": ["所有升级已购买！", "Alle Upgrades gekauft!", "¡Todas las mejoras compradas!", "Toutes les améliorations achetées !", "Semua peningkatan sudah dibeli!", "Tutti i potenziamenti acquistati!", "すべてのアップグレードを購入済み！", "모든 업그레이드를 구매했습니다!", "Todas as melhorias compradas!", "Все улучшения куплены!", "ซื้ออัปเกรดครบแล้ว!", "Tüm yükseltmeler alındı!", "Đã mua mọi nâng cấp!", "所有升級已購買！"],
"Close": ["关闭", "Schließen", "Cerrar", "Fermer", "Tutup", "Chiudi", "閉じる", "닫기", "Fechar", "Закрыть", "ปิด", "Kapat", "Đóng", "關閉"],
"Tap a grave to wake a cook!": ["点击坟墓唤醒厨师！", "Tippe auf ein Grab, um einen Koch zu wecken!", "¡Toca una tumba para despertar a un cocinero!", "Touchez une tombe pour réveiller un cuisinier !", "Ketuk makam untuk membangunkan koki!", "Tocca una tomba per svegliare un cuoco!", "お墓をタップしてコックを起こそう！", "무덤을 눌러 요리사를 깨우세요!", "Toque em um túmulo para acordar um cozinheiro!", "Нажмите на могилу, чтобы разбудить повара!", "แตะหลุมศพเพื่อปลุกพ่อครัว!", "Bir aşçıyı uyandırmak için mezara dokun!", "Chạm vào mộ để đánh thức đầu bếp!", "點擊墳墓喚醒廚師！"],
"Drag to look around": ["拖动以环顾四周", "Ziehen, um dich umzusehen", "Arrastra para mirar alrededor", "Glissez pour regarder autour", "Geser untuk melihat sekeliling", "Trascina per guardarti intorno", "ドラッグして見回そう", "드래그해서 둘러보세요", "Arraste para olhar ao redor", "Проведите, чтобы осмотреться", "ลากเพื่อมองไปรอบ ๆ", "Etrafa bakmak için sürükle", "Kéo để nhìn xung quanh", "拖動以環顧四周"],
"Enjoying Gravegrill?": ["喜欢 Gravegrill 吗？", "Gefällt dir Gravegrill?", "¿Te gusta Gravegrill?", "Vous aimez Gravegrill ?", "Suka Gravegrill?", "Ti piace Gravegrill?", "Gravegrill を楽しんでいますか？", "Gravegrill이 마음에 드시나요?", "Está curtindo Gravegrill?", "Нравится Gravegrill?", "ชอบ Gravegrill ไหม?", "Gravegrill'i sevdin mi?", "Bạn thích Gravegrill chứ?", "喜歡 Gravegrill 嗎？"],
"Rate us with five stars!": ["给我们五星好评吧！", "Bewerte uns mit fünf Sternen!", "¡Valóranos con cinco estrellas!", "Notez-nous cinq étoiles !", "Beri kami lima bintang!", "Valutaci con cinque stelle!", "星5つで応援してください！", "별 다섯 개로 평가해 주세요!", "Avalie-nos com cinco estrelas!", "Оцените нас на пять звёзд!", "ให้คะแนนเราห้าดาวนะ!", "Bize beş yıldız ver!", "Hãy đánh giá năm sao nhé!", "給我們五星好評吧！"],
"Yes": ["好的", "Ja", "Sí", "Oui", "Ya", "Sì", "はい", "네", "Sim", "Да", "ใช่", "Evet", "Có", "好的"],
"Not now": ["以后再说", "Später", "Ahora no", "Plus tard", "Nanti saja", "Non ora", "あとで", "나중에", "Agora não", "Не сейчас", "ไว้ทีหลัง", "Şimdi değil", "Để sau", "以後再說"],
"Loading...": ["加载中…", "Lädt …", "Cargando...", "Chargement…", "Memuat...", "Caricamento...", "読み込み中…", "로딩 중...", "Carregando...", "Загрузка...", "กำลังโหลด...", "Yükleniyor...", "Đang tải...", "載入中…"],
"Watch an ad": ["观看广告", "Werbung ansehen", "Ver un anuncio", "Regarder une pub", "Tonton iklan", "Guarda un annuncio", "広告を見る", "광고 보기", "Ver um anúncio", "Смотреть рекламу", "ดูโฆษณา", "Reklam izle", "Xem quảng cáo", "觀看廣告"],
"Double your income for 5 minutes!": ["5 分钟内收益翻倍！", "Verdopple 5 Minuten lang deine Einnahmen!", "¡Duplica tus ganancias durante 5 minutos!", "Doublez vos revenus pendant 5 minutes !", "Gandakan pendapatanmu selama 5 menit!", "Raddoppia i guadagni per 5 minuti!", "5分間収益が2倍！", "5분 동안 수익 2배!", "Dobre sua renda por 5 minutos!", "Удвойте доход на 5 минут!", "รายได้ x2 นาน 5 นาที!", "5 dakika boyunca gelirini ikiye katla!", "Nhân đôi thu nhập trong 5 phút!", "5 分鐘內收益翻倍！"],
"While you were away, your cooks kept grilling!": ["你不在的时候，厨师们一直在烤！", "Während du weg warst, haben deine Köche weitergegrillt!", "¡Mientras no estabas, tus cocineros siguieron asando!", "Pendant votre absence, vos cuisiniers ont continué à griller !", "Saat kamu pergi, kokimu terus memanggang!", "Mentre eri via, i tuoi cuochi hanno continuato a grigliare!", "留守の間もコックたちは焼き続けていました！", "자리를 비운 사이에도 요리사들이 계속 구웠어요!", "Enquanto você estava fora, seus cozinheiros continuaram grelhando!", "Пока вас не было, повара продолжали жарить!", "ระหว่างที่คุณไม่อยู่ พ่อครัวยังย่างต่อไป!", "Sen yokken aşçıların ızgara yapmaya devam etti!", "Khi bạn vắng mặt, đầu bếp vẫn tiếp tục nướng!", "你不在的時候，廚師們一直在烤！"],
"Graveside Grill": ["墓畔烤肉", "Friedhofsgrill", "Parrilla del Cementerio", "Grill du Cimetière", "Panggangan Makam", "Griglia del Cimitero", "墓場グリル", "묘지 그릴", "Grelha do Cemitério", "Гриль у кладбища", "ร้านย่างริมสุสาน", "Mezarlık Izgarası", "Quán Nướng Nghĩa Trang", "墓畔烤肉"],
"Crypt Steakhouse": ["地穴牛排馆", "Gruft-Steakhaus", "Asador de la Cripta", "Steakhouse de la Crypte", "Rumah Steak Kripta", "Steakhouse della Cripta", "地下墓所ステーキハウス", "지하묘지 스테이크하우스", "Churrascaria da Cripta", "Стейкхаус в склепе", "สเต๊กเฮาส์ห้องใต้ดิน", "Mahzen Steakhouse", "Nhà Bít Tết Hầm Mộ", "地穴牛排館"],
"Moonlit Ranch": ["月光牧场", "Mondschein-Ranch", "Rancho de la Luna", "Ranch au Clair de Lune", "Peternakan Cahaya Bulan", "Ranch al Chiaro di Luna", "月夜のランチ", "달빛 목장", "Rancho do Luar", "Ранчо под луной", "ฟาร์มใต้แสงจันทร์", "Ay Işığı Çiftliği", "Trang Trại Ánh Trăng", "月光牧場"],
"Haunted Harbor": ["幽灵港湾", "Spukhafen", "Puerto Embrujado", "Port Hanté", "Pelabuhan Berhantu", "Porto Stregato", "幽霊の港", "유령 항구", "Porto Assombrado", "Порт с призраками", "ท่าเรือผีสิง", "Perili Liman", "Bến Cảng Ma Ám", "幽靈港灣"],
"Vampire Gala": ["吸血鬼盛宴", "Vampir-Gala", "Gala Vampírica", "Gala des Vampires", "Gala Vampir", "Gala dei Vampiri", "ヴァンパイアの晩餐会", "뱀파이어 갈라", "Gala dos Vampiros", "Вампирский бал", "งานกาล่าแวมไพร์", "Vampir Galası", "Dạ Tiệc Ma Cà Rồng", "吸血鬼盛宴"],
# Reward offer, tips, settings and the demo advertisement overlay.
"Demo advertisement": ["演示广告", "Demo-Werbung", "Anuncio de demostración", "Publicité de démonstration", "Iklan demo", "Pubblicità demo", "デモ広告", "데모 광고", "Anúncio de demonstração", "Демо-реклама", "โฆษณาตัวอย่าง", "Demo reklam", "Quảng cáo mẫu", "示範廣告"],
"Your reward is on its way...": ["奖励马上就到…", "Deine Belohnung ist unterwegs …", "Tu recompensa está en camino...", "Ta récompense arrive...", "Hadiahmu sedang dalam perjalanan...", "La tua ricompensa sta arrivando...", "報酬はもうすぐ…", "보상이 곧 도착해요...", "Sua recompensa está a caminho...", "Награда уже в пути...", "รางวัลกำลังมา...", "Ödülün yolda...", "Phần thưởng sắp đến...", "獎勵馬上就到…"],
"Reward earned! Close the ad to collect it.": ["已获得奖励！关闭广告即可领取。", "Belohnung verdient! Schließe die Werbung, um sie einzusammeln.", "¡Recompensa ganada! Cierra el anuncio para recogerla.", "Récompense gagnée ! Ferme la pub pour la récupérer.", "Hadiah didapat! Tutup iklan untuk mengambilnya.", "Ricompensa ottenuta! Chiudi l'annuncio per riscuoterla.", "報酬ゲット！広告を閉じて受け取ろう。", "보상 획득! 광고를 닫으면 받을 수 있어요.", "Recompensa ganha! Feche o anúncio para coletá-la.", "Награда получена! Закройте рекламу, чтобы забрать её.", "ได้รับรางวัลแล้ว! ปิดโฆษณาเพื่อรับรางวัล", "Ödül kazanıldı! Almak için reklamı kapat.", "Đã nhận thưởng! Đóng quảng cáo để nhận.", "已獲得獎勵！關閉廣告即可領取。"],
"Thanks for watching!": ["感谢观看！", "Danke fürs Zuschauen!", "¡Gracias por mirar!", "Merci d'avoir regardé !", "Terima kasih sudah menonton!", "Grazie per la visione!", "ご視聴ありがとう！", "시청해 주셔서 감사해요!", "Obrigado por assistir!", "Спасибо за просмотр!", "ขอบคุณที่รับชม!", "İzlediğin için teşekkürler!", "Cảm ơn đã xem!", "感謝觀看！"],
"Skip": ["跳过", "Überspringen", "Saltar", "Passer", "Lewati", "Salta", "スキップ", "건너뛰기", "Pular", "Пропустить", "ข้าม", "Geç", "Bỏ qua", "跳過"],
"Grill more, earn more!": ["多烤多赚！", "Mehr grillen, mehr verdienen!", "¡Asa más, gana más!", "Grille plus, gagne plus !", "Panggang lebih, untung lebih!", "Griglia di più, guadagna di più!", "もっと焼いて、もっと稼ごう！", "더 굽고, 더 벌자!", "Grelhe mais, ganhe mais!", "Жарь больше — зарабатывай больше!", "ย่างมากขึ้น รายได้มากขึ้น!", "Daha çok ızgara, daha çok kazanç!", "Nướng nhiều, kiếm nhiều!", "多烤多賺！"],
}

PRODUCTS = {
"Sausage": ["烤肠", "Bratwurst", "Salchicha", "Saucisse", "Sosis", "Salsiccia", "ソーセージ", "소시지", "Linguiça", "Колбаска", "ไส้กรอก", "Sosis", "Xúc xích", "烤腸"],
"Burger Patty": ["汉堡肉饼", "Burger-Patty", "Hamburguesa", "Steak haché", "Patty Burger", "Hamburger", "ハンバーグ", "버거 패티", "Hambúrguer", "Котлета для бургера", "เนื้อเบอร์เกอร์", "Köfte Burger", "Thịt burger", "漢堡肉餅"],
"Chicken Drumstick": ["烤鸡腿", "Hähnchenkeule", "Muslo de pollo", "Pilon de poulet", "Paha Ayam", "Coscia di pollo", "チキンレッグ", "닭다리", "Coxa de frango", "Куриная ножка", "น่องไก่", "Tavuk Baget", "Đùi gà", "烤雞腿"],
"Pork Ribs": ["烤猪排骨", "Schweinerippchen", "Costillas de cerdo", "Travers de porc", "Iga Babi", "Costine di maiale", "スペアリブ", "돼지갈비", "Costela de porco", "Свиные рёбрышки", "ซี่โครงหมู", "Domuz Kaburga", "Sườn heo", "烤豬肋排"],
"Ribeye Steak": ["肋眼牛排", "Ribeye-Steak", "Entrecot", "Entrecôte", "Steak Ribeye", "Costata", "リブアイステーキ", "립아이 스테이크", "Bife de chorizo", "Стейк рибай", "สเต๊กริบอาย", "Antrikot", "Bít tết thăn lưng", "肋眼牛排"],
"Hot Dog": ["热狗", "Hotdog", "Perrito caliente", "Hot-dog", "Hot Dog", "Hot dog", "ホットドッグ", "핫도그", "Cachorro-quente", "Хот-дог", "ฮอตดอก", "Sosisli", "Xúc xích kẹp", "熱狗"],
"Bacon Strips": ["培根条", "Speckstreifen", "Tiras de beicon", "Tranches de bacon", "Irisan Bacon", "Strisce di bacon", "ベーコン", "베이컨", "Tiras de bacon", "Бекон", "เบคอน", "Pastırma Dilimleri", "Thịt xông khói", "培根條"],
"Meatballs": ["烤肉丸", "Fleischbällchen", "Albóndigas", "Boulettes", "Bakso Bakar", "Polpette", "ミートボール", "미트볼", "Almôndegas", "Тефтели", "ลูกชิ้นย่าง", "Köfte", "Thịt viên", "烤肉丸"],
"Lamb Chops": ["烤羊排", "Lammkoteletts", "Chuletas de cordero", "Côtelettes d'agneau", "Iga Kambing", "Costolette d'agnello", "ラムチョップ", "양갈비", "Costeletas de cordeiro", "Бараньи отбивные", "ซี่โครงแกะ", "Kuzu Pirzola", "Sườn cừu", "烤羊排"],
"T-Bone Steak": ["丁骨牛排", "T-Bone-Steak", "Chuletón T-bone", "Steak T-bone", "Steak T-Bone", "Fiorentina", "Tボーンステーキ", "티본 스테이크", "Bisteca T-bone", "Стейк ти-бон", "สเต๊กทีโบน", "T-Bone Biftek", "Bít tết chữ T", "丁骨牛排"],
"Beef Brisket": ["烟熏牛胸肉", "Rinderbrust", "Pecho de res", "Poitrine de bœuf", "Brisket Sapi", "Punta di petto", "ブリスケット", "소 양지 바비큐", "Peito bovino", "Говяжья грудинка", "เนื้ออกวัวรมควัน", "Dana Döş", "Ức bò", "煙燻牛胸肉"],
"Corn on the Cob": ["烤玉米", "Maiskolben", "Mazorca de maíz", "Épi de maïs", "Jagung Bakar", "Pannocchia", "焼きとうもろこし", "구운 옥수수", "Milho na espiga", "Кукуруза-гриль", "ข้าวโพดย่าง", "Közlenmiş Mısır", "Bắp nướng", "烤玉米"],
"Grilled Peppers": ["烤彩椒", "Grillpaprika", "Pimientos asados", "Poivrons grillés", "Paprika Bakar", "Peperoni grigliati", "焼きパプリカ", "구운 파프리카", "Pimentões grelhados", "Перец-гриль", "พริกหวานย่าง", "Közlenmiş Biber", "Ớt chuông nướng", "烤彩椒"],
"Mushroom Skewer": ["烤蘑菇串", "Pilzspieß", "Brocheta de setas", "Brochette de champignons", "Sate Jamur", "Spiedino di funghi", "きのこ串", "버섯 꼬치", "Espetinho de cogumelos", "Шашлык из грибов", "เห็ดเสียบไม้ย่าง", "Mantar Şiş", "Nấm xiên nướng", "烤蘑菇串"],
"Beef Kebab": ["牛肉串", "Rindfleischspieß", "Brocheta de ternera", "Brochette de bœuf", "Sate Sapi", "Spiedino di manzo", "牛肉ケバブ", "소고기 케밥", "Espetinho de carne", "Шашлык из говядины", "เคบับเนื้อ", "Dana Şiş", "Bò xiên nướng", "牛肉串"],
"Grilled Fish": ["烤鱼", "Gegrillter Fisch", "Pescado a la parrilla", "Poisson grillé", "Ikan Bakar", "Pesce alla griglia", "焼き魚", "생선구이", "Peixe grelhado", "Рыба на гриле", "ปลาย่าง", "Izgara Balık", "Cá nướng", "烤魚"],
"Shrimp Skewer": ["烤虾串", "Garnelenspieß", "Brocheta de gambas", "Brochette de crevettes", "Sate Udang", "Spiedino di gamberi", "エビ串", "새우 꼬치", "Espetinho de camarão", "Шашлык из креветок", "กุ้งเสียบไม้ย่าง", "Karides Şiş", "Tôm xiên nướng", "烤蝦串"],
"Lobster Tail": ["烤龙虾尾", "Hummerschwanz", "Cola de langosta", "Queue de homard", "Ekor Lobster", "Coda di aragosta", "ロブスターテール", "랍스터 꼬리", "Cauda de lagosta", "Хвост лобстера", "หางกุ้งมังกร", "Istakoz Kuyruğu", "Đuôi tôm hùm", "烤龍蝦尾"],
"Wagyu Steak": ["和牛牛排", "Wagyu-Steak", "Filete de wagyu", "Steak de wagyu", "Steak Wagyu", "Bistecca di wagyu", "和牛ステーキ", "와규 스테이크", "Bife de wagyu", "Стейк вагю", "สเต๊กวากิว", "Wagyu Biftek", "Bít tết wagyu", "和牛牛排"],
"Tomahawk Steak": ["战斧牛排", "Tomahawk-Steak", "Chuletón tomahawk", "Côte de bœuf tomahawk", "Steak Tomahawk", "Bistecca tomahawk", "トマホークステーキ", "토마호크 스테이크", "Tomahawk", "Стейк томагавк", "สเต๊กโทมาฮอว์ก", "Tomahawk Biftek", "Bít tết tomahawk", "戰斧牛排"],
}

UPGRADES = {
"New Cook": ["新厨师", "Neuer Koch", "Nuevo cocinero", "Nouveau cuisinier", "Koki Baru", "Nuovo cuoco", "新しいコック", "새 요리사", "Novo cozinheiro", "Новый повар", "พ่อครัวใหม่", "Yeni Aşçı", "Đầu bếp mới", "新廚師"],
"Night Shift": ["夜班", "Nachtschicht", "Turno de noche", "Équipe de nuit", "Sif Malam", "Turno di notte", "夜勤", "야간 근무", "Turno da noite", "Ночная смена", "กะดึก", "Gece Vardiyası", "Ca đêm", "夜班"],
"Fresh Recruit": ["新来的帮手", "Frischer Rekrut", "Nuevo recluta", "Recrue fraîche", "Rekrut Baru", "Nuova recluta", "新入りゾンビ", "신입 좀비", "Novato", "Новобранец", "เด็กใหม่", "Taze Acemi", "Tân binh", "新來的幫手"],
"Grave Digger": ["掘墓人", "Totengräber", "Sepulturero", "Fossoyeur", "Penggali Kubur", "Becchino", "墓掘り人", "무덤 파는 일꾼", "Coveiro", "Могильщик", "สัปเหร่อ", "Mezar Kazıcı", "Người đào mộ", "掘墓人"],
"Extra Seat": ["加个座位", "Extra-Platz", "Asiento extra", "Place en plus", "Kursi Tambahan", "Posto extra", "追加の席", "추가 좌석", "Assento extra", "Дополнительное место", "ที่นั่งเพิ่ม", "Ekstra Koltuk", "Thêm ghế", "加個座位"],
"Bar Stool": ["吧台凳", "Barhocker", "Taburete", "Tabouret de bar", "Kursi Bar", "Sgabello", "バースツール", "바 스툴", "Banqueta", "Барный стул", "เก้าอี้บาร์", "Bar Taburesi", "Ghế quầy bar", "吧台凳"],
"Long Bench": ["长凳", "Lange Bank", "Banco largo", "Long banc", "Bangku Panjang", "Panca lunga", "長いベンチ", "긴 벤치", "Banco comprido", "Длинная скамья", "ม้านั่งยาว", "Uzun Bank", "Ghế dài", "長凳"],
"Neon Sign": ["霓虹招牌", "Neonschild", "Letrero de neón", "Enseigne au néon", "Papan Neon", "Insegna al neon", "ネオン看板", "네온 간판", "Letreiro de neon", "Неоновая вывеска", "ป้ายไฟนีออน", "Neon Tabela", "Biển đèn neon", "霓虹招牌"],
"Running Shoes": ["跑鞋", "Laufschuhe", "Zapatillas", "Baskets", "Sepatu Lari", "Scarpe da corsa", "ランニングシューズ", "러닝화", "Tênis de corrida", "Кроссовки", "รองเท้าวิ่ง", "Koşu Ayakkabısı", "Giày chạy", "跑鞋"],
"Rocket Boots": ["火箭靴", "Raketenstiefel", "Botas cohete", "Bottes fusées", "Sepatu Roket", "Stivali a razzo", "ロケットブーツ", "로켓 부츠", "Botas-foguete", "Ракетные ботинки", "รองเท้าจรวด", "Roket Botlar", "Giày tên lửa", "火箭靴"],
"Roaring Bellows": ["呼呼风箱", "Fauchender Blasebalg", "Fuelle rugiente", "Soufflet rugissant", "Puputan Menderu", "Mantice ruggente", "うなるふいご", "활활 풀무", "Fole potente", "Ревущие мехи", "เครื่องเป่าลมแรง", "Kükreyen Körük", "Ống bễ thổi mạnh", "呼呼風箱"],
"Secret Sauce": ["秘制酱汁", "Geheimsoße", "Salsa secreta", "Sauce secrète", "Saus Rahasia", "Salsa segreta", "秘伝のソース", "비법 소스", "Molho secreto", "Секретный соус", "ซอสสูตรลับ", "Gizli Sos", "Nước sốt bí truyền", "秘製醬汁"],
"+{0} cook": ["+{0} 名厨师", "+{0} Koch", "+{0} cocinero", "+{0} cuisinier", "+{0} koki", "+{0} cuoco", "コック +{0}", "요리사 +{0}", "+{0} cozinheiro", "+{0} повар", "พ่อครัว +{0}", "+{0} aşçı", "+{0} đầu bếp", "+{0} 名廚師"],
"+{0} cooks": ["+{0} 名厨师", "+{0} Köche", "+{0} cocineros", "+{0} cuisiniers", "+{0} koki", "+{0} cuochi", "コック +{0}", "요리사 +{0}", "+{0} cozinheiros", "+{0} повара", "พ่อครัว +{0}", "+{0} aşçı", "+{0} đầu bếp", "+{0} 名廚師"],
"+{0} customer": ["+{0} 位顾客", "+{0} Gast", "+{0} cliente", "+{0} client", "+{0} pelanggan", "+{0} cliente", "お客さん +{0}", "손님 +{0}", "+{0} cliente", "+{0} посетитель", "ลูกค้า +{0}", "+{0} müşteri", "+{0} khách", "+{0} 位顧客"],
"+{0} customers": ["+{0} 位顾客", "+{0} Gäste", "+{0} clientes", "+{0} clients", "+{0} pelanggan", "+{0} clienti", "お客さん +{0}", "손님 +{0}", "+{0} clientes", "+{0} посетителя", "ลูกค้า +{0}", "+{0} müşteri", "+{0} khách", "+{0} 位顧客"],
"Cooks move x{0} faster": ["厨师移动速度 x{0}", "Köche laufen x{0} schneller", "Cocineros x{0} más rápidos", "Cuisiniers x{0} plus rapides", "Koki bergerak x{0} lebih cepat", "Cuochi x{0} più veloci", "コックの移動 x{0}", "요리사 이동 속도 x{0}", "Cozinheiros x{0} mais rápidos", "Повара быстрее в x{0}", "พ่อครัวเดินเร็วขึ้น x{0}", "Aşçılar x{0} daha hızlı", "Đầu bếp nhanh hơn x{0}", "廚師移動速度 x{0}"],
"All grills cook x{0} faster": ["所有烤架速度 x{0}", "Alle Grills x{0} schneller", "Todas las parrillas x{0} más rápidas", "Tous les grills x{0} plus rapides", "Semua panggangan x{0} lebih cepat", "Tutte le griglie x{0} più veloci", "全グリルの調理 x{0}", "모든 그릴 속도 x{0}", "Todas as grelhas x{0} mais rápidas", "Все грили быстрее в x{0}", "เตาย่างทั้งหมดเร็วขึ้น x{0}", "Tüm ızgaralar x{0} daha hızlı", "Mọi bếp nướng nhanh hơn x{0}", "所有烤架速度 x{0}"],
"All products earn x{0}": ["所有产品收益 x{0}", "Alle Gerichte bringen x{0}", "Todos los platos ganan x{0}", "Tous les plats rapportent x{0}", "Semua produk untung x{0}", "Tutti i piatti rendono x{0}", "全商品の収益 x{0}", "모든 상품 수익 x{0}", "Todos os pratos rendem x{0}", "Все блюда приносят x{0}", "สินค้าทั้งหมดได้เงิน x{0}", "Tüm ürünler x{0} kazandırır", "Mọi món lãi x{0}", "所有產品收益 x{0}"],
"Earns x{0}": ["收益 x{0}", "Bringt x{0}", "Gana x{0}", "Rapporte x{0}", "Untung x{0}", "Rende x{0}", "収益 x{0}", "수익 x{0}", "Rende x{0}", "Доход x{0}", "ได้เงิน x{0}", "x{0} kazanç", "Lãi x{0}", "收益 x{0}"],
"Grills x{0} faster": ["烤制速度 x{0}", "Grillt x{0} schneller", "Asa x{0} más rápido", "Grille x{0} plus vite", "Memanggang x{0} lebih cepat", "Griglia x{0} più veloce", "焼く速さ x{0}", "굽는 속도 x{0}", "Grelha x{0} mais rápido", "Жарит быстрее в x{0}", "ย่างเร็วขึ้น x{0}", "x{0} daha hızlı pişirir", "Nướng nhanh hơn x{0}", "烤製速度 x{0}"],
}

# "<product> Recipe" and "<product> Hot Coals" titles, composed per language.
RECIPE = ["{p}秘方", "Rezept: {p}", "Receta: {p}", "Recette : {p}", "Resep {p}", "Ricetta: {p}", "{p}の秘伝レシピ", "{p} 레시피", "Receita: {p}", "Рецепт: {p}", "สูตรลับ{p}", "{p} Tarifi", "Công thức {p}", "{p}秘方"]
COALS = ["{p}旺火", "Glut: {p}", "Brasas: {p}", "Braises : {p}", "Bara Panas {p}", "Brace viva: {p}", "{p}の強火", "{p} 숯불 강화", "Brasa forte: {p}", "Жаркие угли: {p}", "ถ่านร้อน{p}", "Kor Ateş: {p}", "Than hồng {p}", "{p}旺火"]

def rows():
    out = {}
    out.update(UI)
    out.update(PRODUCTS)
    out.update(UPGRADES)
    # Only the compound titles that the upgrade table uses.
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "content", "refdata", "upgrade.txt"), encoding="utf-8") as f:
        titles = {line.split("\t")[1] for line in f.read().splitlines()[2:] if "\t" in line}
    for name, tr in PRODUCTS.items():
        for suffix, pattern in ((" Recipe", RECIPE), (" Hot Coals", COALS)):
            if name + suffix in titles:
                out[name + suffix] = [pattern[i].format(p=tr[i]) for i in range(len(COLS))]
    missing = sorted(t for t in titles if t not in out)
    assert not missing, missing
    return out

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "content", "refdata", "language.txt")
    lines = ["Language table: Key = the English text (also the lookup key); one column per language; \\n in a cell is a line break",
             "\t".join(["Key"] + COLS)]
    for key, tr in rows().items():
        assert len(tr) == len(COLS), key
        for t in tr:
            assert "\t" not in t and "\n" not in t, key
            assert t.count("{0}") == key.count("{0}"), (key, t)
        lines.append("\t".join([key] + tr))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(len(lines) - 2, "rows")

if __name__ == "__main__":
    main()
