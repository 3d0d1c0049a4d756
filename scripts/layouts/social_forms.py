#!/usr/bin/env python3
"""Writes the layouts of the friends, visit, feed-hub and impression-label
forms, their cells, and the flat sprites they name (run from anywhere; the
output under content/ is committed)."""
import json, os
BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Assets", "GameResources")
UI = BASE + "/UI/"
ATLAS = BASE + "/UIAtlas/"
BROWN = "#402010FF"
PANEL = "Assets/GameResources/UIAtlas/Common/PanelBg.png"

def rect(pos=(0,0), size=(100,50), amin=(0.5,0.5), amax=None, pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r
def text(name, t, pos, size, fs=28, color=BROWN, align="MiddleCenter", rich=True, **kw):
    c = {"type": "Text", "text": t, "fontSize": fs, "alignment": align, "color": color, "raycastTarget": False}
    if not rich: c["richText"] = False
    return {"name": name, "rect": rect(pos, size, **kw), "components": [c]}
def image(name, pos, size, color="#FFFFFFFF", sprite=None, raycast=False, children=None, extra=None, sliced=True, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        if sliced: c.update({"imageType": "Sliced", "border": [20, 20, 20, 20]})
    n = {"name": name, "rect": rect(pos, size, **kw), "components": [c] + (extra or [])}
    if children: n["children"] = children
    return n
def button(name, label, pos, size, color="#F6C64AFF", fs=28, children=(), **kw):
    n = image(name, pos, size, color=color, sprite="Assets/GameResources/UIAtlas/Common/BtnYellow.png", raycast=True, **kw)
    n["components"][0].pop("raycastTarget")
    n["components"].append({"type": "Button"})
    n["children"] = [text("Text", label, (0,0), (0,0), fs=fs, color="#603010FF", amin=(0,0), amax=(1,1))] + list(children)
    return n
def reddot(id_, pos):
    return image("RedDot", pos, (24, 24), color="#E53935FF", amin=(1, 1))
def group(name, children, pos=(0,0), size=(0,0), amin=(0,0), amax=(1,1), comps=None, active=True):
    n = {"name": name, "rect": rect(pos, size, amin=amin, amax=amax), "children": list(children)}
    if comps: n["components"] = comps
    if not active: n["active"] = False
    return n
def form(name, children, logic=None, safe=True):
    comps = [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1}, logic or {"type": name}]
    if safe:
        children = [{"name": "SafePanel", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}, "children": children}]
    return {"name": name, "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}, "components": comps, "children": children}
def scroll(name, pos, size, cell, cellsize, spacing=10, **kw):
    return {"name": name, "rect": rect(pos, size, **kw), "components": [{"type": "Image", "color": "#FFFFFF40"}, {"type": "LoopScrollRect", "direction": "Vertical", "cellTemplate": cell, "defaultCellSize": cellsize, "spacing": spacing}],
            "children": [{"name": "Viewport", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]}, "components": [{"type": "Mask"}, {"type": "Image", "color": "#FFFFFF01"}],
                          "children": [{"name": "Content", "rect": {"anchorMin": [0,1], "anchorMax": [1,1], "pivot": [0.5,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]}}]}]}
def bg(color="#F4EEE6FF"):
    return {"name": "Bg", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}, "components": [{"type": "Image", "color": color}]}
def save(rel, d):
    with open(UI + rel, "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False, indent=1); f.write("\n")
def svg(rel, body, w=96, h=96):
    path = ATLAS + rel + ".svg"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
def cellroot(name, w, h, children, color="#FFF8F4FF", comps=()):
    return {"name": name, "rect": {"anchorMin": [0,1], "anchorMax": [0,1], "pivot": [0,1], "anchoredPosition": [0,0], "sizeDelta": [w, h]},
            "components": [{"type": "Image", "color": color, "sprite": PANEL, "imageType": "Sliced", "border": [24,24,24,24]},
                           {"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h}] + list(comps),
            "children": children}

# ---------------------------------------------------------------- friends
def player_labels(x0=130):
    return [image("playerIcon", (70, 0), (96, 96), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False, amin=(0, 0.5)),
            text("playerName", "", (x0 + 135, 28), (270, 40), fs=30, align="MiddleLeft", rich=True, amin=(0, 0.5)),
            text("playerid", "", (x0 + 150, -14), (300, 32), fs=22, color="#906050FF", align="MiddleLeft", amin=(0, 0.5)),
            text("playerPopNum", "", (x0 + 150, -46), (300, 32), fs=22, color="#906050FF", align="MiddleLeft", amin=(0, 0.5)),
            text("playerlastLoginTime", "", (x0 + 300, 28), (140, 32), fs=20, color="#A09080FF", align="MiddleRight", amin=(0, 0.5))]

W = 660
slide = {"name": "Slide", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]},
         "components": [{"type": "Image", "color": "#FFF8F4FF", "sprite": PANEL, "imageType": "Sliced", "border": [24,24,24,24], "raycastTarget": True}],
         "children": player_labels() + [button("visitBtn", "拜访", (-80, -20), (120, 60), fs=26, amin=(1, 0.5))]}
save("UICell/FriendListCell.json", cellroot("FriendListCell", W, 140, [
    button("delBtn", "删除", (-68, 0), (120, 120), color="#E57373FF", fs=28, amin=(1, 0.5)), slide], color="#E5737300",
    comps=[{"type": "FriendListCell"}]))
save("UICell/FriendReqListCell.json", cellroot("FriendReqListCell", W, 140, player_labels() + [
    button("agreeBtn", "同意", (-80, 24), (120, 52), fs=24, amin=(1, 0.5)),
    button("refuseBtn", "拒绝", (-80, -36), (120, 52), color="#DCD4CAFF", fs=24, amin=(1, 0.5))], comps=[{"type": "FriendReqListCell"}]))
for nm in ("FriendRecommendCell", "FriendSearchCell"):
    save(f"UICell/{nm}.json", cellroot(nm, W, 140, player_labels() + [
        button("applyBtn", "申请", (-80, -20), (120, 60), fs=26, amin=(1, 0.5))], comps=[{"type": nm}]))

def tabbtn(name, label, x, dot=None):
    b = button(name, label, (x, 500), (200, 72), color="#DCD4CAFF", fs=30)
    if dot is not None:
        b["components"].append({"type": "RedDotItem", "redDotType": "Leaves", "Id": dot, "RedDot": "RedDot"})
        b["children"].append(image("RedDot", (-14, -14), (24, 24), color="#E53935FF", amin=(1, 1)))
    return b
search_input = {"name": "SearchInput", "rect": rect((-100, 380), (420, 70)), "components": [{"type": "Image", "color": "#FFFFFFFF", "raycastTarget": True}, {"type": "InputField", "characterLimit": 24, "contentType": "Standard"}],
                "children": [text("Text", "", (0, 0), (-24, 0), fs=28, color="#202020FF", align="MiddleLeft", rich=False, amin=(0,0), amax=(1,1)),
                             text("Placeholder", "输入玩家ID或昵称", (0, 0), (-24, 0), fs=26, color="#20202080", align="MiddleLeft", amin=(0,0), amax=(1,1))]}
save("UIPanel/FriendInfoUIPanel.json", form("FriendInfoUIPanel", [
    bg(),
    text("Title", "好友", (0, 590), (300, 64), fs=42),
    button("returnBtn", "返回", (-290, 590), (120, 64), color="#DCD4CAFF", fs=28),
    tabbtn("FriendListBtn", "好友列表", -220), tabbtn("NewFriendReqBtn", "好友申请", 0, dot=4), tabbtn("AddFriendBtn", "添加好友", 220),
    group("FriendListWgt", [
        text("FriendListTips", "今日拜访剩余次数：10", (-120, 410), (400, 50), fs=28, align="MiddleLeft"),
        button("visitBtn", "一键拜访", (220, 410), (200, 64), fs=28),
        scroll("FriendList", (0, -90), (W, 900), "FriendListCell", 140)]),
    group("NewFriendReqListWgt", [
        button("AllRefuseBtn", "全部拒绝", (-150, 410), (220, 64), color="#DCD4CAFF", fs=28),
        button("AllAgreeBtn", "全部同意", (150, 410), (220, 64), fs=28),
        scroll("NewFriendReqList", (0, -90), (W, 900), "FriendReqListCell", 140)], active=False),
    group("AddFriendListWgt", [
        search_input,
        button("SearchBtn", "搜索", (210, 380), (160, 70), fs=28),
        text("RecommendTitle", "推荐好友", (-190, 290), (260, 50), fs=28, align="MiddleLeft"),
        button("RefBtn", "换一批", (90, 290), (150, 56), color="#DCD4CAFF", fs=26),
        button("ApllyBtn", "一键申请", (250, 290), (160, 56), fs=26),
        text("SearchFriendFailTips", "没有找到这位玩家", (0, 150), (500, 60), fs=30, color="#906050FF"),
        scroll("AddFriendList", (0, 130), (W, 160), "FriendSearchCell", 140),
        scroll("RecommendFriendList", (0, -140), (W, 820), "FriendRecommendCell", 140)], active=False),
]))

# ---------------------------------------------------------------- visit
save("UIPanel/VisitPlayerUIPanel.json", form("VisitPlayerUIPanel", [
    image("Top", (0, -110), (680, 190), color="#FFF8F4E8", sprite=PANEL, amin=(0.5, 1), children=[
        image("playerIcon", (-260, 0), (110, 110), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False),
        text("playerName", "", (-40, 50), (300, 48), fs=34, align="MiddleLeft"),
        text("LikesLabel", "点赞", (-110, 0), (90, 40), fs=24, color="#906050FF", align="MiddleLeft"),
        text("PlayerLikesNum", "", (30, 0), (200, 40), fs=26, align="MiddleLeft"),
        text("playernowmoney", "", (-40, -45), (300, 36), fs=24, color="#906050FF", align="MiddleLeft"),
        text("LevelLabel", "人气等级", (200, 50), (120, 36), fs=22, color="#906050FF"),
        text("playerLevel", "", (290, 50), (60, 36), fs=26),
        text("LiveLabel", "直播间", (200, 0), (120, 36), fs=22, color="#906050FF"),
        text("playerLivelevel", "", (290, 0), (60, 36), fs=26),
        text("Playeraddmoney", "", (230, -45), (200, 36), fs=20, color="#A09080FF"),
        {"name": "playerExp", "rect": rect((0, -85), (600, 10)), "components": [{"type": "Image", "color": "#D8C8C0FF", "raycastTarget": False}]},
        text("playerRankNum", "", (0, 0), (0, 0), fs=20)]),
    button("BackBtn", "返回", (100, 80), (160, 72), color="#DCD4CAFF", fs=30, amin=(0, 0)),
    image("LikeBtn", (-110, 150), (150, 150), color="#FFFFFFFF", sprite="Assets/GameResources/UIAtlas/MainUI/11/Icon_GuLi.png", sliced=False, raycast=True, amin=(1, 0),
          extra=[{"type": "Button"}], children=[text("Text", "拜访", (0, -95), (160, 40), fs=28, color="#FFFFFFFF")]),
]))

# ---------------------------------------------------------------- feed hub
feed = group("WeiBoInterface", [
    image("Head", (0, 430), (660, 150), color="#FFF8F4FF", sprite=PANEL, children=[
        image("Icon", (-250, 0), (100, 100), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False),
        text("Name", "", (-40, 30), (300, 48), fs=34, align="MiddleLeft"),
        text("LogCount", "我的日志 0", (-70, -30), (240, 40), fs=26, color="#906050FF", align="MiddleLeft"),
        text("InteractCount", "互动 0", (150, -30), (200, 40), fs=26, color="#906050FF", align="MiddleLeft")]),
    scroll("WeiBoScrollRect", (0, -40), (660, 760), "WeiBoCell", 260),
    button("FirstPageBtn", "首页", (-250, -470), (110, 60), color="#DCD4CAFF", fs=24),
    button("LastPageBtn", "上一页", (-125, -470), (120, 60), color="#DCD4CAFF", fs=24),
    text("PageCount", "0/0", (0, -470), (100, 60), fs=28),
    button("NextPageBtn", "下一页", (125, -470), (120, 60), color="#DCD4CAFF", fs=24),
    button("EndPageBtn", "尾页", (250, -470), (110, 60), color="#DCD4CAFF", fs=24),
], comps=[{"type": "WeiBoInterface"}])
portfolio = group("SampleReelsInterface", [
    image("Head", (0, 430), (660, 150), color="#FFF8F4FF", sprite=PANEL, children=[
        image("Icon", (-250, 0), (100, 100), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False),
        text("Name", "", (-40, 30), (300, 48), fs=34, align="MiddleLeft"),
        text("ProductionCount", "我的作品数 0", (-40, -30), (300, 40), fs=26, color="#906050FF", align="MiddleLeft")]),
    scroll("SampleReelsScrollRect", (0, -90), (660, 860), "SampleReelsCell", 80, spacing=0),
], comps=[{"type": "SampleReelsInterFace"}])
mycell = image("MyCell", (0, -470), (660, 110), color="#F6E6EEFF", sprite=PANEL, children=[
    text("Grade", "—", (-270, 0), (90, 60), fs=32),
    text("Name", "", (-60, 0), (300, 50), fs=30, align="MiddleLeft"),
    text("Info", "点赞数：0", (200, 0), (240, 50), fs=26, color="#906050FF", align="MiddleRight")])
rank = group("RankingListInterface", [
    text("Title", "点赞排行榜", (0, 470), (400, 60), fs=36),
    scroll("RankingListScrollRect", (0, 10), (660, 860), "RankingListCell", 120, spacing=8),
    mycell,
], comps=[{"type": "RankingListInterface"}])
def hubtab(name, x, sprite):
    return image(name, (x, 90), (150, 110), color="#FFFFFFFF", sprite=f"Assets/GameResources/UIAtlas/WeiBoUI/{sprite}.png", sliced=False, raycast=True, amin=(0.5, 0), extra=[{"type": "Button"}])
save("UIPanel/WeiBoUI.json", form("WeiBoUI", [
    bg(),
    group("Panels", [feed, portfolio, rank], pos=(0, 60), size=(0, -120)),
    hubtab("WeiBoBtn", -200, "Icon_01"), hubtab("SampleReelsBtn", 0, "Icon_04"), hubtab("RankingListBtn", 200, "Icon_06"),
    button("CloseBtn", "X", (-60, -50), (70, 70), fs=32, amin=(1, 1)),
]))
save("UICell/WeiBoCell.json", cellroot("WeiBoCell", 660, 260, [
    image("Avatar", (60, -60), (80, 80), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False, amin=(0, 1)),
    text("Fans", "粉丝动态", (200, -40), (200, 36), fs=22, color="#A09080FF", align="MiddleLeft", amin=(0, 1)),
    text("MessageBody", "", (370, -120), (560, 110), fs=26, align="UpperLeft", amin=(0, 1)),
    image("Comment", (-230, -225), (150, 48), color="#F6E6EEFF", sprite=PANEL, raycast=True, amin=(1, 1), extra=[{"type": "Button"}], children=[
        text("Label", "评论", (-30, 0), (70, 40), fs=22, color="#906050FF"),
        text("CommentText", "", (35, 0), (80, 40), fs=22, color="#906050FF")]),
    image("Like", (-80, -225), (130, 48), color="#F6E6EEFF", sprite=PANEL, amin=(1, 1), children=[
        text("Label", "赞", (-35, 0), (40, 40), fs=22, color="#906050FF"),
        text("Good", "", (20, 0), (80, 40), fs=22, color="#906050FF")]),
    image("CommentArea", (0, -260), (620, 410), color="#F8F2EEFF", amin=(0.5, 1), pivot=(0.5, 1), children=[
        {"name": "CommentList", "rect": rect((0, -20), (600, 360), amin=(0.5, 1), pivot=(0.5, 1)), "children": [
            image("CommentCell", (0, -60), (590, 110), color="#FFFFFFFF", sprite=PANEL, amin=(0.5, 1), children=[
                text("Name", "", (-180, 30), (220, 36), fs=22, color="#906050FF", align="MiddleLeft"),
                text("MessageBody", "", (-10, -15), (560, 50), fs=22, align="MiddleLeft"),
                text("Good", "", (220, 30), (120, 36), fs=20, color="#A09080FF", align="MiddleRight")])]}]),
]))
save("UICell/WeiBoCommentCell.json", cellroot("WeiBoCommentCell", 590, 110, [
    text("Name", "", (130, -25), (220, 36), fs=22, color="#906050FF", align="MiddleLeft", amin=(0, 1)),
    text("MessageBody", "", (290, -70), (560, 50), fs=22, align="MiddleLeft", amin=(0, 1)),
    text("Good", "", (-70, -25), (120, 36), fs=20, color="#A09080FF", align="MiddleRight", amin=(1, 1))], comps=[{"type": "WeiBoCommentCell"}]))
save("UICell/SampleReelsCell.json", {"name": "SampleReelsCell", "rect": {"anchorMin": [0,1], "anchorMax": [0,1], "pivot": [0,1], "anchoredPosition": [0,0], "sizeDelta": [660, 80]},
    "components": [{"type": "Image", "color": "#FFFFFF00"}, {"type": "LayoutElement", "preferredWidth": 660, "preferredHeight": 80}, {"type": "SampleReelsCell"}],
    "children": [
        image("Shu1", (60, -20), (6, 40), color="#E0B0B8FF", amin=(0, 1)),
        image("Shu2", (60, -60), (6, 40), color="#E0B0B8FF", amin=(0, 1)),
        image("Bg", (240, -40), (300, 56), color="#E08898FF", sprite=PANEL, amin=(0, 1)),
        image("Point", (60, -40), (26, 26), color="#E06078FF", sprite="Assets/GameResources/UIAtlas/Common/RedDot.png", sliced=False, amin=(0, 1)),
        text("Message", "", (340, -40), (560, 56), fs=26, align="MiddleLeft", amin=(0, 1))]})
save("UICell/RankingListCell.json", cellroot("RankingListCell", 660, 120, [
    image("Grade", (60, 0), (80, 80), sprite="Assets/GameResources/UIAtlas/WeiBoUI/champion_Icon.png", sliced=False, amin=(0, 0.5)),
    text("GradeText", "", (60, 0), (80, 50), fs=30, amin=(0, 0.5)),
    {"name": "Body", "rect": rect((0, 0), (0, 0), amin=(0, 0), amax=(1, 1))},
    image("Icon", (160, 0), (80, 80), sprite="Assets/GameResources/UIAtlas/MainUI/PlayerIcon.png", sliced=False, amin=(0, 0.5)),
    image("BigV", (190, -28), (26, 26), color="#F6C64AFF", amin=(0, 0.5)),
    text("Name", "", (350, 0), (260, 50), fs=28, align="MiddleLeft", amin=(0, 0.5)),
    text("Info", "", (-120, 0), (220, 50), fs=24, color="#906050FF", align="MiddleRight", amin=(1, 0.5))], comps=[{"type": "RankingListCell"}]))

# ---------------------------------------------------------------- impression labels
save("UIPanel/ChangeCommentUI.json", form("ChangeCommentUI", safe=False, children=[
    image("Panel", (0, 0), (640, 980), color="#F4EEE6FF", sprite=PANEL, raycast=True, children=[
        text("Title", "印象标签", (0, 440), (400, 60), fs=38),
        text("Hint", "最多选择3个，每类1个", (0, 390), (500, 40), fs=24, color="#906050FF"),
        scroll("scrollRect", (0, -60), (600, 820), "ChangeCommentCell", 120, spacing=8)])]))
save("UICell/ChangeCommentCell.json", cellroot("ChangeCommentCell", 600, 120, [
    text("title", "", (180, 25), (300, 44), fs=30, align="MiddleLeft", amin=(0, 0.5)),
    text("tiaoJian", "", (180, -22), (300, 36), fs=22, align="MiddleLeft", amin=(0, 0.5)),
    text("LockText", "", (390, 25), (140, 40), fs=22, align="MiddleLeft", amin=(0, 0.5)),
    text("Tips", "", (390, -22), (180, 36), fs=20, align="MiddleLeft", amin=(0, 0.5)),
    image("image", (-60, 0), (64, 64), color="#FFFFFFFF", sprite="Assets/GameResources/UIAtlas/Common/BtnYellow.png", raycast=True, amin=(1, 0.5), extra=[{"type": "Button"}]),
    image("click", (-60, 0), (40, 40), color="#E06078FF", sprite="Assets/GameResources/UIAtlas/Common/RedDot.png", sliced=False, amin=(1, 0.5)),
], comps=[{"type": "ChangeCommentCell"}]))

# ---------------------------------------------------------------- sprites
def medal(fill, label):
    return (f'<circle cx="48" cy="48" r="40" fill="{fill}" stroke="#8A6A30" stroke-width="4"/>\n'
            f'<path d="M28 10 L40 34 M68 10 L56 34" stroke="#D04050" stroke-width="8"/>\n'
            f'<text x="48" y="62" font-size="40" text-anchor="middle" fill="#FFFFFF" font-family="sans-serif">{label}</text>')
svg("WeiBoUI/champion_Icon", medal("#F2C230", "1"))
svg("WeiBoUI/secondplace_icon", medal("#B8C0C8", "2"))
svg("WeiBoUI/thirdplace_Icon", medal("#D08850", "3"))
def tab(on, shape):
    fill = "#F08CA8" if on else "#D8CCC4"
    return f'<rect x="4" y="4" width="142" height="102" rx="24" fill="{fill}"/>\n' + shape
feed_s = '<rect x="45" y="25" width="60" height="46" rx="8" fill="#FFFFFF"/><path d="M60 71 L55 86 L72 71 Z" fill="#FFFFFF"/>'
work_s = '<rect x="48" y="24" width="54" height="62" rx="6" fill="#FFFFFF"/><path d="M60 40 H90 M60 52 H90 M60 64 H80" stroke="#C0A0A8" stroke-width="5"/>'
rank_s = '<rect x="40" y="54" width="18" height="32" fill="#FFFFFF"/><rect x="66" y="30" width="18" height="56" fill="#FFFFFF"/><rect x="92" y="44" width="18" height="42" fill="#FFFFFF"/>'
svg("WeiBoUI/Icon_01", tab(True, feed_s), 150, 110); svg("WeiBoUI/Icon_02", tab(False, feed_s), 150, 110)
svg("WeiBoUI/Icon_03", tab(True, work_s), 150, 110); svg("WeiBoUI/Icon_04", tab(False, work_s), 150, 110)
svg("WeiBoUI/Icon_05", tab(True, rank_s), 150, 110); svg("WeiBoUI/Icon_06", tab(False, rank_s), 150, 110)
heart = '<circle cx="75" cy="75" r="70" fill="#F08CA8"/><path d="M75 112 C20 72 40 30 75 55 C110 30 130 72 75 112 Z" fill="#FFFFFF"/>'
cheer = '<circle cx="75" cy="75" r="70" fill="#F6C64A"/><path d="M48 80 L60 40 L72 80 Z M78 80 L90 40 L102 80 Z" fill="#FFFFFF"/><rect x="40" y="80" width="70" height="22" rx="8" fill="#FFFFFF"/>'
svg("MainUI/11/Icon_DianZan2", heart, 150, 150)
svg("MainUI/11/Icon_GuLi", cheer, 150, 150)
